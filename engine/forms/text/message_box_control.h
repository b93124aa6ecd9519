// A message in a centred box with a row of buttons or a progress bar, and
// the modal call that asks a question with it.
#pragma once

#include "engine/forms/text/memo_control.h"
#include "engine/forms/text/popup_control.h"

// Buttons in bits 0-3 of a box type, the alignment of the message lines
// in bits 4-7.
enum class MessageBoxButtons : UINT8 {
  None = 0,
  Ok = 1,
  OkCancel = 2,
  YesNo = 3,
  Options = 4,  // up to four captions of the caller
  Progress = 5,
};
inline constexpr UINT8 kMessageBoxButtonMask = 0x0F;
inline constexpr UINT8 kMessageBoxAlignmentShift = 4;
inline constexpr UINT8 kMessageBoxMaxOptions = 4;

// The answers: the index of the chosen button; Esc always gives 1.
inline constexpr UINT8 ConfirmActionOk = 0;
inline constexpr UINT8 ConfirmActionCancel = 1;
inline constexpr UINT8 kMessageBoxNotShown = 0xFF;

// The cookie a box fills before its callback: the choice at offset 8.
struct MessageBoxCookie {
  UINT32 Kind = 3;
  UINT32 Reserved = 0;
  UINT8 Choice = kMessageBoxNotShown;
};

// A box's title and message by string id (static data of the engine).
#pragma pack(push, 1)
struct MessageBoxRecord {
  UINT16 Reserved0;
  UINT16 Title;
  UINT32 Reserved1;
  UINT64 HiiHandle;  // all bits set: the engine's own strings
  UINT16 Message;
  UINT8 Reserved2[6];
};
#pragma pack(pop)
static_assert(sizeof(MessageBoxRecord) == 24);

class MessageBoxControl : public PopupControl {
 public:
  ~MessageBoxControl() override;
  // From a MessageBoxRecord: its strings through HII.
  EFI_STATUS Initialize(const void *record) override;
  // From texts, for callers that hold them. A type with options needs
  // SetOptions first; without options it is refused.
  EFI_STATUS Setup(const CHAR16 *title, const CHAR16 *message, UINT8 type);
  // Copies of the captions of an options box (at most four).
  EFI_STATUS SetOptions(const CHAR16 *const *captions, UINT16 count);
  EFI_STATUS SetLegend(const CHAR16 *legend);
  // A new message for a box already set up (a progress box's update).
  EFI_STATUS SetMessage(const CHAR16 *message);
  void SetStyle(UINT32 style) { style_ = style; }
  void SetType(UINT8 type) { type_ = type; }
  void SetPercent(UINT64 percent) { percent_ = percent > 100 ? 100 : percent; }

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS SetFocus(bool focus) override;

  UINT8 Selection() const { return selection_; }
  UINT8 Type() const { return type_; }

 private:
  UINT8 Buttons() const { return type_ & kMessageBoxButtonMask; }
  void DrawButtons();
  void DrawProgress();
  void Answer(UINT8 choice);
  // Sizes the box around the title and the memo's text.
  EFI_STATUS Layout(const CHAR16 *title);

  MemoControl memo_;
  SubtitleOpcode memoOpcode_{};
  CHAR16 *legend_ = nullptr;
  CHAR16 *options_[kMessageBoxMaxOptions] = {};
  UINT16 optionCount_ = 0;
  UINT8 type_ = 0;
  UINT8 selection_ = 0;
  UINT32 style_ = 0;
  UINT64 percent_ = 0;
  struct TextScreenBuffer *savedScreen_ = nullptr;
};

// Runs the box until it is answered; kMessageBoxNotShown without the
// shared action object.
UINT8 RunMessageBox(MessageBoxControl &box);
// Asks the record's question in a box of the given type.
UINT8 ShowMessageBoxRecord(const MessageBoxRecord &record, UINT8 type);
// The same from texts: the entry of the post-manager boxes.
UINT8 ShowMessageBox(const CHAR16 *title, const CHAR16 *message, UINT8 type);
