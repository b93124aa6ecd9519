/*
 * Turns a font GUID into a counted reference to its face.
 */
#include "ui/runtime/text/typeface_choice.h"

#include "ui/runtime/setup_main/setup_fonts.h"

sk_sp<SkTypeface> ChooseSetupTypeface(const EFI_GUID *fontGuid) {
  // sk_sp adopts the pointer without counting it, so SkSafeRef adds the reference that its
  // destructor gives back.
  return sk_sp<SkTypeface>(SkSafeRef(FindSetupTypeface(fontGuid)));
}
