#include "engine/forms/text_pages/text_control.h"

#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/pool.h"
#include "platform/strings.h"

TextControl::~TextControl() {
  FreePoolAndNull(prompt_);
  FreePoolAndNull(second_);
}

EFI_STATUS TextControl::Initialize(const void *source) {
  const EFI_STATUS status = PageControl::Initialize(source);
  if (EFI_ERROR(status)) return status;
  normalForeground_ = kGreyedForeground;
  ReadTexts();
  return EFI_SUCCESS;
}

EFI_STATUS TextControl::SetText(const CHAR16 *prompt, const CHAR16 *second) {
  CHAR16 *promptCopy = StrDuplicate(prompt != nullptr ? prompt : u"");
  CHAR16 *secondCopy = StrDuplicate(second != nullptr ? second : u"");
  if (promptCopy == nullptr || secondCopy == nullptr) {
    FreePoolAndNull(promptCopy);
    FreePoolAndNull(secondCopy);
    return EFI_OUT_OF_RESOURCES;
  }
  FreePoolAndNull(prompt_);
  FreePoolAndNull(second_);
  prompt_ = promptCopy;
  second_ = secondCopy;
  return EFI_SUCCESS;
}

void TextControl::ReadTexts() {
  const IfrOpcode opcode = QuestionOf(info_);
  PoolPtr<CHAR16> prompt(PromptText());
  const UINT16 secondId = opcode.Has(offsetof(IfrText, TextTwo), 2) ? opcode.U16(offsetof(IfrText, TextTwo)) : 0;
  PoolPtr<CHAR16> second(secondId != 0 ? GetHiiStringCopy(info_.Handle(), secondId, nullptr) : nullptr);
  SetText(prompt.get(), second.get());
}

EFI_STATUS TextControl::GetControlHeight(UINT16 frameWidth, UINT16 *rows) {
  if (rows == nullptr) return EFI_INVALID_PARAMETER;
  const UINT16 label = labelColumn_ < frameWidth ? labelColumn_ : frameWidth;
  const UINT16 rest = frameWidth > label + 2 ? static_cast<UINT16>(frameWidth - label - 2) : 1;
  const UINT16 promptRows = WrappedLineCount(prompt_, label != 0 ? label : 1);
  const UINT16 secondRows = WrappedLineCount(second_, rest);
  *rows = promptRows > secondRows ? promptRows : secondRows;
  if (*rows == 0) *rows = 1;
  return EFI_SUCCESS;
}

EFI_STATUS TextControl::Draw() {
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  ReadTexts();
  const UINT8 attribute = static_cast<UINT8>(kGreyedForeground | normalBackground_);
  DrawPrompt(prompt_, labelColumn_ < width_ ? labelColumn_ : width_, attribute);
  if (width_ > labelColumn_ && second_ != nullptr) {
    const UINT16 rest = static_cast<UINT16>(width_ - labelColumn_);
    if (height_ < 2) {
      PoolPtr<CHAR16> cut(StrDuplicate(second_));
      if (cut) {
        cut[CharsFittingWidth(cut.get(), rest)] = 0;
        DrawStringAt(UINTN{column_} + labelColumn_, row_, cut.get(), attribute);
      }
    } else {
      DrawTextBlock(UINTN{column_} + labelColumn_, row_, rest, height_, second_, attribute);
    }
  }
  MarkRowsDirty(row_, UINTN{row_} + (height_ != 0 ? height_ - 1 : 0));
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}

EFI_STATUS TextControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) CountDown();
  return EFI_UNSUPPORTED;
}
