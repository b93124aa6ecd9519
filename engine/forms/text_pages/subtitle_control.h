// A SUBTITLE statement among a page's controls: its prompt wrapped over the
// control's width. It never takes the focus.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class SubtitleControl : public PageControl {
 public:
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &) override { return EFI_UNSUPPORTED; }
  EFI_STATUS SetFocus(bool) override { return EFI_UNSUPPORTED; }
};
