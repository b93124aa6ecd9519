#include "engine/forms/text_pages/edit_control.h"

#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {
constexpr UINT16 kNarrowMaximum = 4;
constexpr UINT16 kCharactersPerByte = 3;
constexpr UINT16 kFieldMargin = 2;
constexpr CHAR16 kMaskCharacter = u'*';
}  // namespace

EditControl::~EditControl() {
  FreePoolAndNull(buffer_);
  FreePoolAndNull(backup_);
}

EFI_STATUS EditControl::Initialize(const void *source) {
  const EFI_STATUS status = PageControl::Initialize(source);
  if (EFI_ERROR(status)) return status;
  const IfrOpcode opcode = QuestionOf(info_);
  const UINT16 width = GetQuestionWidth(opcode);
  if (maxCharacters_ == 0)
    maxCharacters_ = width < 2 ? kNarrowMaximum : static_cast<UINT16>(kCharactersPerByte * width);
  mask_ = opcode.Op() == IfrOp::Password ? kMaskCharacter : 0;
  FreePoolAndNull(buffer_);
  FreePoolAndNull(backup_);
  buffer_ = static_cast<CHAR16 *>(AllocateZeroPool((UINTN{maxCharacters_} + 1) * sizeof(CHAR16)));
  backup_ = static_cast<CHAR16 *>(AllocateZeroPool((UINTN{maxCharacters_} + 1) * sizeof(CHAR16)));
  return buffer_ != nullptr && backup_ != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void EditControl::SetBuffer(const CHAR16 *text) {
  if (buffer_ == nullptr) return;
  UINTN i = 0;
  for (; text != nullptr && text[i] != 0 && i < maxCharacters_; ++i) buffer_[i] = text[i];
  buffer_[i] = 0;
}

EFI_STATUS EditControl::SetFocus(bool gain) {
  const EFI_STATUS status = SetFocusWhenActive(gain);
  if (!gain) editing_ = 0;
  return status;
}

EFI_STATUS EditControl::Draw() {
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> prompt(PromptText());
  const UINT8 promptAttribute = PromptAttribute(greyed);
  const UINT8 valueAttribute = ValueAttribute(greyed);
  DrawPrompt(prompt.get(), labelColumn_ < width_ ? labelColumn_ : width_, promptAttribute);
  const UINT16 room =
      width_ > labelColumn_ + kFieldMargin ? static_cast<UINT16>(width_ - labelColumn_ - kFieldMargin) : 0;
  visibleCharacters_ = maxCharacters_ < room ? maxCharacters_ : room;
  FillRectangle(UINTN{column_} + labelColumn_, row_, visibleCharacters_, 1, valueAttribute);
  PoolPtr<CHAR16> shown(StrDuplicate(Buffer()));
  if (shown) {
    const UINTN length = StrLen(shown.get());
    if (mask_ != 0) {
      for (UINTN i = 0; i < length; ++i) shown[i] = mask_;
    }
    if (length > visibleCharacters_) shown[visibleCharacters_] = 0;
    DrawStringAt(UINTN{column_} + labelColumn_, row_, shown.get(), valueAttribute);
    if (mask_ != 0) ZeroMem(shown.get(), length * sizeof(CHAR16));
  }
  MarkRowsDirty(row_, row_);
  FlushScreenBuffer();
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}

EFI_STATUS EditControl::EditKeyInput(KeyAction mapped, const KeyRecord &key) {
  switch (mapped) {
    case KeyAction::Left:
    case KeyAction::Right:
      return Editing() ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case KeyAction::Up:
    case KeyAction::Down:
      return EFI_UNSUPPORTED;
    case KeyAction::Enter:
      if (auto *cookie = static_cast<CallbackCookie *>(Cookie())) {
        cookie->Data = buffer_;
        RaiseCallback(cookie);
      }
      editing_ = 0;
      return Draw();
    case KeyAction::Backspace: {
      const UINTN length = StrLen(Buffer());
      if (length == 0) return EFI_SUCCESS;
      if (!Editing()) {
        StrCpyS(backup_, UINTN{maxCharacters_} + 1, buffer_);
        editing_ = 1;
      }
      buffer_[length - 1] = 0;
      return Draw();
    }
    case KeyAction::Esc:
      if (!Editing()) return EFI_UNSUPPORTED;
      StrCpyS(buffer_, UINTN{maxCharacters_} + 1, backup_);
      editing_ = 0;
      return Draw();
    default:
      break;
  }
  if (key.ScanCode != 0 || key.UnicodeChar == 0) return EFI_UNSUPPORTED;
  if (!Editing()) {
    StrCpyS(backup_, UINTN{maxCharacters_} + 1, buffer_);
    buffer_[0] = 0;
    editing_ = 1;
  }
  const UINTN length = StrLen(buffer_);
  if (length >= maxCharacters_) return EFI_SUCCESS;
  buffer_[length] = key.UnicodeChar;
  buffer_[length + 1] = 0;
  return Draw();
}

EFI_STATUS EditControl::HandleAction(ActionObject &action) {
  if (action.EventType != ActionEventType::Key) return EFI_UNSUPPORTED;
  return EditKeyInput(ActionOf(action), action.Key);
}
