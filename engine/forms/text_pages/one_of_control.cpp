#include "engine/forms/text_pages/one_of_control.h"

#include "engine/core/cached_values.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_options.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "engine/forms/text_pages/order_step.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {
constexpr UINTN kPopupScreenMargin = 5;
constexpr UINTN kValueBytes = sizeof(UINT64);

// The bytes of the question's value (the record's width counts its
// defaults and is 0 without them).
UINT16 ValueBytes(const ControlInfo &info) {
  UINT16 width = GetQuestionWidth(QuestionOf(info));
  if (width == 0) width = info.ValueWidth;
  return width > kValueBytes ? static_cast<UINT16>(kValueBytes) : width;
}
}  // namespace

OneOfControl::~OneOfControl() {
  ClosePopup();
  FreePoolAndNull(ids_);
  FreePoolAndNull(values_);
}

EFI_STATUS OneOfControl::Initialize(const void *source) {
  const EFI_STATUS status = PageControl::Initialize(source);
  if (EFI_ERROR(status)) return status;
  return CollectOptions();
}

EFI_STATUS OneOfControl::CollectOptions() {
  textHandle_ = info_.Handle();
  UINT16 callbackFlag = 0;
  UINT16 questionId = 0;
  return GetQuestionOptions(info_, &textHandle_, &ids_, &values_, &count_, &callbackFlag, &questionId);
}

void OneOfControl::WriteValue(UINT64 value) {
  const UINT16 width = ValueBytes(info_);
  SetVariableValue(info_.VariableIndex, GetQuestionVarOffset(info_), width, &value);
}

void OneOfControl::SelectStoredOption() {
  if (count_ == 0) return;
  const UINT16 width = ValueBytes(info_);
  const UINT64 stored = ReadCurrentValue(info_, width);
  for (UINT16 i = 0; i < count_; ++i) {
    if (values_[i] == stored) {
      selected_ = i;
      return;
    }
  }
  if (info_.VariableIndex == setup_index::kBootOrder || info_.VariableIndex == setup_index::kDriverOrder) {
    selected_ = 0;
    return;
  }
  // The defaults follow the page's record, not the copy of its head.
  const ControlInfo *record = FindControlByQuestion(info_);
  UINT64 standard = 0;
  const bool hasDefault = record != &info_ && record->ValueWidthCopy >= width;
  if (hasDefault) CopyMem(&standard, record->StandardDefault(), width);
  for (UINT16 i = 0; i < count_ && hasDefault; ++i) {
    if (values_[i] == standard) {
      selected_ = i;
      WriteValue(values_[i]);
      return;
    }
  }
  UINT16 smallest = 0;
  for (UINT16 i = 1; i < count_; ++i) {
    if (values_[i] < values_[smallest]) smallest = i;
  }
  selected_ = smallest;
  WriteValue(values_[smallest]);
}

CHAR16 *OneOfControl::OptionText(UINT16 index) const {
  CHAR16 *text = index < count_ ? GetHiiStringCopy(textHandle_, ids_[index], nullptr) : nullptr;
  return text != nullptr ? text : StrDuplicate(u"");
}

EFI_STATUS OneOfControl::GetControlHeight(UINT16 frameWidth, UINT16 *rows) {
  if (rows == nullptr) return EFI_INVALID_PARAMETER;
  const UINT16 label = labelColumn_ != 0 ? labelColumn_ : 1;
  *rows = PromptRows(label);
  (void)frameWidth;
  return EFI_SUCCESS;
}

EFI_STATUS OneOfControl::Draw() {
  if (popup_ != nullptr) return popup_->Draw();
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  if (EFI_ERROR(CollectOptions())) return EFI_OUT_OF_RESOURCES;
  SelectStoredOption();
  PoolPtr<CHAR16> prompt(PromptText());
  const UINT8 promptAttribute = PromptAttribute(greyed);
  const UINT8 valueAttribute = ValueAttribute(greyed);
  FillRectangle(column_, row_, width_, height_ != 0 ? height_ : 1,
                static_cast<UINT8>(normalForeground_ | normalBackground_));
  DrawPrompt(prompt.get(), labelColumn_ < width_ ? labelColumn_ : width_, promptAttribute);
  if (count_ != 0 && width_ > labelColumn_) {
    PoolPtr<CHAR16> option(OptionText(selected_));
    const UINTN size = StrLen(option.get()) + 3;
    PoolPtr<CHAR16> bracketed(static_cast<CHAR16 *>(AllocateZeroPool(size * sizeof(CHAR16))));
    if (!bracketed) return EFI_OUT_OF_RESOURCES;
    UnicodeSPrint(bracketed.get(), size, u"[%s]", option.get());
    PoolPtr<CHAR16> cut(CutWithEllipsis(bracketed.get(), width_ - labelColumn_));
    DrawStringAt(UINTN{column_} + labelColumn_, row_, cut.get(), valueAttribute);
  }
  MarkRowsDirty(row_, UINTN{row_} + (height_ != 0 ? height_ - 1 : 0));
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}

EFI_STATUS OneOfControl::OpenPopup(UINT16 width) {
  if (EFI_ERROR(CreateObject(&popup_))) return EFI_OUT_OF_RESOURCES;
  PoolPtr<CHAR16> prompt(PromptText());
  popup_->UsePopupColours();
  EFI_STATUS status = popup_->SetOptions(textHandle_, prompt.get(), ids_, count_);
  if (EFI_ERROR(status)) {
    ClosePopup();
    return status;
  }
  const UINTN limit = gScreenColumns > kPopupScreenMargin ? gScreenColumns - kPopupScreenMargin : gScreenColumns;
  if (width != 0 && popup_->Width() < width) popup_->SetDimensions(width, popup_->Height());
  if (popup_->Width() > limit) popup_->SetDimensions(static_cast<UINT16>(limit), popup_->Height());
  popup_->SetSelection(selected_);
  popup_->SetFocus(true);
  done_ = 0;
  popup_->SetCallback(this, OnPopupDone, nullptr);
  return EFI_SUCCESS;
}

void OneOfControl::ClosePopup() {
  if (popup_ == nullptr) return;
  DestroyObject(popup_);
  popup_ = nullptr;
  MarkRowsDirty(0, gScreenRows - 1);
}

void OneOfControl::OnPopupDone(void *context, EngineObject *, void *cookie) {
  static_cast<OneOfControl *>(context)->PopupDone(static_cast<const UINT16 *>(cookie));
}

void OneOfControl::PopupDone(const UINT16 *selection) {
  done_ = 1;
  chose_ = selection != nullptr;
  chosen_ = selection != nullptr ? *selection : selected_;
}

void OneOfControl::Commit() {
  if (selected_ >= count_) return;
  StoreValue(values_[selected_]);
}

void OneOfControl::StoreValue(UINT64 value) {
  value_ = value;
  auto *cookie = static_cast<CallbackCookie *>(Cookie());
  SaveControlOldValue(&info_);
  if (cookie != nullptr) {
    cookie->VariableIndex = info_.VariableIndex;
    cookie->Offset = GetQuestionVarOffset(info_);
    cookie->Width = ValueBytes(info_);
    cookie->Data = &value_;
    RaiseCallback(cookie);
  }
  if (Interactive()) CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing);
  Refind();
}

EFI_STATUS OneOfControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) return popup_ != nullptr ? EFI_UNSUPPORTED : RefreshTick();
  if (popup_ != nullptr) {
    popup_->HandleAction(action);
    if (done_ != 0) {
      ClosePopup();
      if (chose_ && chosen_ != selected_ && chosen_ < count_) {
        selected_ = chosen_;
        Commit();
      }
    }
    return EFI_SUCCESS;
  }
  if (!Focused() || ReadOnly()) return EFI_UNSUPPORTED;
  if (count_ == 0) return EFI_UNSUPPORTED;
  switch (ActionOf(action)) {
    case KeyAction::Enter:
      return OpenPopup(0);
    case KeyAction::Plus:
      if (IsOrderQuestion(info_)) return StepOrder(TRUE);
      selected_ = selected_ + 1 >= count_ ? 0 : static_cast<UINT16>(selected_ + 1);
      Commit();
      return EFI_SUCCESS;
    case KeyAction::Minus:
      if (IsOrderQuestion(info_)) return StepOrder(FALSE);
      selected_ = selected_ == 0 ? static_cast<UINT16>(count_ - 1) : static_cast<UINT16>(selected_ - 1);
      Commit();
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS OneOfControl::StepOrder(BOOLEAN up) {
  UINT16 value = 0;
  if (EFI_ERROR(StepOrderQuestion(info_, up, &value))) return EFI_UNSUPPORTED;
  if (value == ReadCurrentValue(info_, ValueBytes(info_))) return EFI_SUCCESS;
  for (UINT16 i = 0; i < count_; ++i) {
    if (values_[i] == value) selected_ = i;
  }
  // The order's writer places the option and moves the one it displaces.
  StoreValue(value);
  return EFI_SUCCESS;
}
