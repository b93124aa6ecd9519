// The forms of the board's formset that hold the frame's own tools and
// pages (information, boot and exit pages) rather than settings of the
// user. The save summary, the settings text and the favourites' tree all
// pass over them.
#pragma once

#include "platform/uefi/types.h"
#include "resources/board/setup_form_ids.h"

inline constexpr EFI_FORM_ID kFrameToolForms[] = {
    setup_form::kEngineering, 10072, 10037, 10029, 10026, 10027, 10028, 10031, 10032};

constexpr bool IsFrameToolForm(EFI_FORM_ID formId) {
  for (EFI_FORM_ID tool : kFrameToolForms) {
    if (tool == formId) return true;
  }
  return false;
}
