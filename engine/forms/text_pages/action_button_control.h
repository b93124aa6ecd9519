// An ACTION question: its prompt; Enter routes the question's configuration
// string and tells the driver. A refresh interval makes it ask the driver
// periodically.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class ActionButtonControl : public PageControl {
 public:
  EFI_STATUS Draw() override { return DrawPromptOnly(); }
  EFI_STATUS HandleAction(ActionObject &action) override;
};
