// A block of wrapped text: the message of a message box and the help texts.
// In a scrolling frame it shows a scroll bar and scrolls with the scroll
// keys; elsewhere it shows as many lines as its height holds.
#pragma once

#include "engine/forms/text/engine_object.h"
#include "engine/forms/text/text_drawing.h"

// The 7-byte SUBTITLE opcode whose prompt names the memo's text.
#pragma pack(push, 1)
struct SubtitleOpcode {
  UINT8 OpCode;
  UINT8 Length;  // bit 7: opens a scope
  UINT16 Prompt;
  UINT16 Help;
  UINT8 Flags;
};
#pragma pack(pop)
static_assert(sizeof(SubtitleOpcode) == 7);
inline constexpr UINT8 kSubtitleOpCode = 0x02;

// What a memo needs of the frame it sits in to know its width.
struct MemoFrameSize {
  UINT16 Width = 0;
  UINT16 LabelWidth = 0;
};

class MemoControl : public ControlObject {
 public:
  ~MemoControl() override;
  // From a control record whose question opcode is a SUBTITLE opcode: the
  // prompt string in the record's HII handle.
  EFI_STATUS Initialize(const void *source) override;
  // Blanks its rows and draws the visible lines; EFI_OUT_OF_RESOURCES for
  // a missing or empty text.
  EFI_STATUS Draw() override;
  // Counts timer ticks to the next refresh (EFI_SUCCESS: redraw) and
  // scrolls in a scrolling frame.
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS SetCallback(void *context, ObjectCallback callback, void *cookie) override;
  EFI_STATUS SetDimensions(UINT16 width, UINT16 height) override;
  // The rows of the text wrapped to the width, or to the frame's width
  // less its label and two cells when a frame is given.
  EFI_STATUS GetControlHeight(const MemoFrameSize *frame, UINT16 *rows);
  // Alignment of the lines (TextAlignment); EFI_INVALID_PARAMETER above 2.
  EFI_STATUS SetMode(UINT8 alignment);
  // Replaces the text by a copy (NULL: none).
  EFI_STATUS SetText(const CHAR16 *text);

  const CHAR16 *Text() const { return text_; }
  UINT16 FirstLine() const { return firstLine_; }

 private:
  bool Scrolling() const { return frameKind_ == kScrollingTextFrame; }
  void DrawScrollBar(UINT16 lines, UINT8 attribute);

  CHAR16 *text_ = nullptr;
  CHAR16 *blankLine_ = nullptr;
  TextAlignment alignment_ = TextAlignment::Centre;
  UINT16 firstLine_ = 0;
  UINT16 shownLines_ = 0;
  UINT8 refreshCountdown_ = 0;
};
