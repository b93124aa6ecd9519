// A STRING question: the prompt and the stored text from the label column.
// Enter opens a box to edit the text; a text outside the question's sizes
// is refused.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class StringControl : public PageControl {
 public:
  ~StringControl() override;
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS GetControlHeight(UINT16 frameWidth, UINT16 *rows) override;

  UINT16 MaxLength() const { return maxLength_; }
  // The stored text (a pool copy).
  CHAR16 *StoredText() const;

 private:
  EFI_STATUS Edit();
  void Store(const CHAR16 *text);

  CHAR16 *value_ = nullptr;
  CHAR16 *oldValue_ = nullptr;
  UINT16 maxLength_ = 0;
  UINT16 visibleLength_ = 0;
  UINT16 minimum_ = 0;
  UINT16 width_bytes_ = 0;
};
