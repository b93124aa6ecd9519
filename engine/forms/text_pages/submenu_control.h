// A link to another page: an arrow and the prompt; Enter opens the page.
#pragma once

#include "engine/forms/text_pages/page_control.h"

inline constexpr CHAR16 kSubmenuArrow = 0x25BA;

class SubmenuControl : public PageControl {
 public:
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
};
