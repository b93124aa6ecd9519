// A line of text that Enter reports to its frame: the special rows of the
// board's pages and the exit entries of the root page. Its record's
// statement holds the prompt and help ids after its two opcode bytes.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class LabelControl : public PageControl {
 public:
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS GetControlHeight(UINT16 frameWidth, UINT16 *rows) override;

  UINT16 PromptId() const { return promptId_; }

 private:
  UINT16 promptId_ = 0;
};
