// A one-field text entry in a centred box, optionally masked. The text
// before the first change is kept, so that Esc can put it back.
#pragma once

#include "engine/forms/text/popup_control.h"

// What the edit hands its callback on Enter (Esc passes no cookie).
struct EditCookie {
  UINT32 VariableIndex = 0;
  UINT16 Offset = 0;
  UINT16 Width = 0;
  CHAR16 *Text = nullptr;
};

class PopupEditControl : public PopupControl {
 public:
  // Restores the screen under the box; a masked edit wipes its texts.
  ~PopupEditControl() override;
  // A box for up to maxLength characters under the title; saves the screen.
  EFI_STATUS Setup(const CHAR16 *title, UINT16 maxLength);
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS SetFocus(bool focus) override;
  EFI_STATUS SetDimensions(UINT16 width, UINT16 height) override;

  void SetMasked(UINT8 masked);
  // A copy of the text (NULL: empty), cut to the maximum length.
  EFI_STATUS SetText(const CHAR16 *text);

  const CHAR16 *Text() const { return text_ != nullptr ? text_ : u""; }
  UINT16 MaxLength() const { return maxLength_; }
  bool Masked() const { return masked_ != 0; }
  // Where the text cursor stands after the last Draw.
  UINT16 CursorColumn() const { return cursorColumn_; }
  UINT16 CursorRow() const { return cursorRow_; }

 private:
  EFI_STATUS Resize(UINT16 maxLength);
  void KeepBackup();
  void Append(CHAR16 character);
  EFI_STATUS Cancel(ActionObject &action);
  void Wipe(CHAR16 *text, UINTN characters);

  struct TextScreenBuffer *savedScreen_ = nullptr;
  UINT8 masked_ = 0;
  UINT16 visibleLines_ = 0;
  CHAR16 *blankLine_ = nullptr;
  UINT16 maxLength_ = 0;
  UINTN capacity_ = 0;  // characters of Text and Backup, terminator included
  CHAR16 *text_ = nullptr;
  CHAR16 *backup_ = nullptr;
  CHAR16 maskChar_ = 0;
  UINT16 cursorColumn_ = 0;
  UINT16 cursorRow_ = 0;
};
