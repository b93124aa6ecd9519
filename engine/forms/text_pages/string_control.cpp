#include "engine/forms/text_pages/string_control.h"

#include "engine/core/cached_values.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_reload.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "engine/forms/text_pages/application_object.h"
#include "engine/forms/text_pages/popup_edit_run.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {
constexpr UINT16 kValueMargin = 2;
}  // namespace

StringControl::~StringControl() {
  FreePoolAndNull(value_);
  FreePoolAndNull(oldValue_);
}

EFI_STATUS StringControl::Initialize(const void *source) {
  const EFI_STATUS status = PageControl::Initialize(source);
  if (EFI_ERROR(status)) return status;
  const IfrOpcode opcode = QuestionOf(info_);
  width_bytes_ = GetQuestionWidth(opcode);
  maxLength_ = static_cast<UINT16>(GetQuestionMaximum(opcode));
  if (maxLength_ == 0) maxLength_ = static_cast<UINT16>(width_bytes_ / sizeof(CHAR16));
  minimum_ = static_cast<UINT16>(GetQuestionMinimum(opcode));
  const UINT16 room =
      width_ > labelColumn_ + kValueMargin ? static_cast<UINT16>(width_ - labelColumn_ - kValueMargin) : 0;
  visibleLength_ = maxLength_ < room ? maxLength_ : room;
  FreePoolAndNull(value_);
  FreePoolAndNull(oldValue_);
  const UINTN bytes = (UINTN{maxLength_} + 1) * sizeof(CHAR16) + width_bytes_;
  value_ = static_cast<CHAR16 *>(AllocateZeroPool(bytes));
  oldValue_ = static_cast<CHAR16 *>(AllocateZeroPool(bytes));
  return value_ != nullptr && oldValue_ != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

CHAR16 *StringControl::StoredText() const {
  const UINTN characters = width_bytes_ / sizeof(CHAR16);
  auto *text = static_cast<CHAR16 *>(AllocateZeroPool((characters + 1) * sizeof(CHAR16)));
  if (text == nullptr) return nullptr;
  GetVariableValue(info_.VariableIndex, GetQuestionVarOffset(info_), width_bytes_, text, FALSE);
  return text;
}

EFI_STATUS StringControl::GetControlHeight(UINT16 frameWidth, UINT16 *rows) {
  if (rows == nullptr) return EFI_INVALID_PARAMETER;
  const UINT16 label = labelColumn_ != 0 ? labelColumn_ : 1;
  const UINT16 rest =
      frameWidth > labelColumn_ + kValueMargin ? static_cast<UINT16>(frameWidth - labelColumn_ - kValueMargin) : 1;
  PoolPtr<CHAR16> text(StoredText());
  const UINT16 valueRows = WrappedLineCount(text.get(), rest);
  const UINT16 promptRows = PromptRows(label);
  *rows = valueRows > promptRows ? valueRows : promptRows;
  if (*rows == 0) *rows = 1;
  return EFI_SUCCESS;
}

EFI_STATUS StringControl::Draw() {
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> prompt(PromptText());
  PoolPtr<CHAR16> text(StoredText());
  const bool empty = !text || text[0] == 0;
  const UINT8 valueAttribute = ValueAttribute(greyed);
  // The prompt of an empty text takes the focus colours while focused.
  const UINT8 promptAttribute =
      Focused() && empty && !greyed ? static_cast<UINT8>(focusForeground_ | focusBackground_) : valueAttribute;
  const UINT16 label = labelColumn_ < width_ ? labelColumn_ : width_;
  DrawPrompt(prompt.get(), label, promptAttribute);
  if (!empty && width_ > labelColumn_) {
    const UINT16 rest = static_cast<UINT16>(width_ - labelColumn_);
    if (height_ < 2) {
      PoolPtr<CHAR16> cut(CutWithEllipsis(text.get(), rest));
      DrawStringAt(UINTN{column_} + labelColumn_, row_, cut.get(), valueAttribute);
    } else {
      DrawTextBlock(UINTN{column_} + labelColumn_, row_, rest, height_, text.get(), valueAttribute);
    }
  }
  MarkRowsDirty(row_, UINTN{row_} + (height_ != 0 ? height_ - 1 : 0));
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}

void StringControl::Store(const CHAR16 *text) {
  ZeroMem(value_, (UINTN{maxLength_} + 1) * sizeof(CHAR16) + width_bytes_);
  for (UINTN i = 0; text != nullptr && text[i] != 0 && i < maxLength_; ++i) value_[i] = text[i];
}

EFI_STATUS StringControl::Edit() {
  PoolPtr<CHAR16> prompt(PromptText());
  CHAR16 *text = StoredText();
  if (text == nullptr) return EFI_OUT_OF_RESOURCES;
  StrCpyS(oldValue_, UINTN{maxLength_} + 1, text);
  const CHAR16 *before = text;
  EFI_STATUS status = RunStringEdit(info_, prompt.get(), maxLength_, &text);
  const bool accepted = text != before;
  PoolPtr<CHAR16> entered(text);
  if (EFI_ERROR(status)) return status;
  if (!accepted) return EFI_SUCCESS;
  const UINTN length = StrLen(entered.get());
  if (length != 0 && (length < minimum_ || length > maxLength_)) {
    Store(oldValue_);
    ShowEngineError(static_cast<UINT16>(EngineString::InvalidInputRange));
    return EFI_ABORTED;
  }
  Store(entered.get());
  SaveControlNewValue(info_, value_);
  if (auto *cookie = static_cast<CallbackCookie *>(Cookie())) {
    cookie->VariableIndex = info_.VariableIndex;
    cookie->Offset = GetQuestionVarOffset(info_);
    cookie->Width = width_bytes_;
    cookie->Data = value_;
    RaiseCallback(cookie);
  }
  if (Interactive() && EFI_ERROR(CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing))) {
    Refind();
    Store(oldValue_);
    SetVariableValue(info_.VariableIndex, GetQuestionVarOffset(info_), width_bytes_, value_);
    return EFI_ABORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS StringControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) {
    if (RefreshInterval() == 0 || CurrentPageHoldsInput()) return EFI_UNSUPPORTED;
    if (!CountDown()) return EFI_UNSUPPORTED;
    return LoadControlDefaultValue(info_);
  }
  if (ReadOnly() || !Focused()) return EFI_UNSUPPORTED;
  if (ActionOf(action) != KeyAction::Enter) return EFI_UNSUPPORTED;
  action.ClearAction();
  return Edit();
}
