// A RESET_BUTTON statement: its prompt; Enter resets every question of the
// page to the defaults of the button's default store.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class ResetButtonControl : public PageControl {
 public:
  EFI_STATUS Draw() override { return DrawPromptOnly(); }
  EFI_STATUS HandleAction(ActionObject &action) override;
};
