// A question edited in place: the prompt and, from the label column, a
// field of typed characters (masked when asked). The text before the first
// change is kept, so that Esc puts it back.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class EditControl : public PageControl {
 public:
  ~EditControl() override;
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS SetFocus(bool gain) override;

  const CHAR16 *Buffer() const { return buffer_ != nullptr ? buffer_ : u""; }
  UINT16 MaxCharacters() const { return maxCharacters_; }

 protected:
  // The key rules of the field; numeric questions pass on what they allow.
  EFI_STATUS EditKeyInput(KeyAction mapped, const KeyRecord &key);
  // Replaces the text (cut to the maximum) without marking it changed.
  void SetBuffer(const CHAR16 *text);

  UINT16 maxCharacters_ = 0;
  UINT16 visibleCharacters_ = 0;
  CHAR16 *buffer_ = nullptr;
  CHAR16 *backup_ = nullptr;
  CHAR16 mask_ = 0;
};
