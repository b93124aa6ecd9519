// A TEXT statement: its prompt, and its second text from the label column,
// both read again from HII at every draw. It never takes the focus.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class TextControl : public PageControl {
 public:
  ~TextControl() override;
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS SetFocus(bool) override { return EFI_UNSUPPORTED; }
  EFI_STATUS GetControlHeight(UINT16 frameWidth, UINT16 *rows) override;
  // Replaces both texts by copies.
  EFI_STATUS SetText(const CHAR16 *prompt, const CHAR16 *second);

 private:
  void ReadTexts();

  CHAR16 *prompt_ = nullptr;
  CHAR16 *second_ = nullptr;
};
