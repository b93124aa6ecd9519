#include "engine/core/graphical_setup.h"

#include "engine/core/language_table.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"

UINT8 gInGraphicalSetup = 0;

namespace {

constexpr EFI_STRING_ID kVersionLineId = static_cast<EFI_STRING_ID>(EngineString::VersionLine);
// Version 2.17.1246 of 2018; the year is printed with "%04x", so its digits
// are written as hexadecimal digits.
constexpr UINTN kVersionMajor = 2;
constexpr UINTN kVersionMinor = 0x17;
constexpr UINTN kVersionBuild = 0x1246;
constexpr UINTN kBuildYear = 0x2018;
// Room the four numbers may need beyond the placeholders they replace.
constexpr UINTN kVersionLineSlack = 10;

// Fills the version line's template in every language of the setup; a
// language whose line cannot be read ends the pass.
void FormatVersionLines() {
  if (gEngineHiiHandle == nullptr) return;
  for (UINTN i = 0; i < gLanguageCount; ++i) {
    PoolPtr<CHAR16> format(GetHiiStringCopy(gEngineHiiHandle, kVersionLineId, gLanguages[i].UnicodeCode));
    if (!format) return;
    const UINTN characters = StrLen(format.get()) + kVersionLineSlack;
    PoolPtr<CHAR16> line(static_cast<CHAR16 *>(AllocateZeroPool(characters * sizeof(CHAR16))));
    if (!line) return;
    UnicodeSPrint(line.get(), characters * sizeof(CHAR16), format.get(), kVersionMajor, kVersionMinor, kVersionBuild,
                  kBuildYear);
    HiiSetStringForLanguage(gEngineHiiHandle, kVersionLineId, gLanguages[i].UnicodeCode, line.get());
  }
}

}  // namespace

EFI_STATUS LaunchGraphicalSetup() {
  gInGraphicalSetup = 1;
  FormatVersionLines();
  const EFI_STATUS status = RunGraphicalSetup(gImageHandle, gST);
  gInGraphicalSetup = 0;
  return status;
}
