#include "engine/forms/text_pages/ordered_list_control.h"

#include "engine/core/cached_values.h"
#include "engine/core/hook_table.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {
constexpr UINT16 kPopupPadding = 5;
constexpr UINT32 kOrderElementSize = sizeof(UINT16);
}  // namespace

OrderedListControl::~OrderedListControl() { FreePoolAndNull(order_); }

UINT32 OrderedListControl::ElementSize() const {
  if (info_.VariableIndex == setup_index::kBootOrder || info_.VariableIndex == setup_index::kLegacyDevOrder)
    return kOrderElementSize;
  UINT64 type = 0;
  UINT32 size = 0;
  return GetOrderedListElementType(info_, &type, &size) && size != 0 ? size : 1;
}

void OrderedListControl::SortEntriesByStoredOrder() {
  const UINT32 size = ElementSize();
  const UINT16 width = GetOrderedListWidth(info_);
  if (width == 0 || count_ == 0) return;
  PoolPtr<UINT8> stored(static_cast<UINT8 *>(AllocateZeroPool(width)));
  if (!stored) return;
  GetVariableValue(info_.VariableIndex, GetQuestionVarOffset(info_), width, stored.get(), FALSE);
  UINT16 place = 0;
  for (UINT32 at = 0; at + size <= width && place < count_; at += size) {
    UINT64 value = 0;
    CopyMem(&value, stored.get() + at, size);
    if (value == 0) break;
    for (UINT16 i = place; i < count_; ++i) {
      if (values_[i] != value) continue;
      const UINT16 id = ids_[i];
      for (UINT16 j = i; j > place; --j) {
        ids_[j] = ids_[j - 1];
        values_[j] = values_[j - 1];
      }
      ids_[place] = id;
      values_[place] = value;
      ++place;
      break;
    }
  }
}

EFI_STATUS OrderedListControl::GetControlHeight(UINT16 frameWidth, UINT16 *rows) {
  OneOfControl::GetControlHeight(frameWidth, rows);
  if (*rows < count_) *rows = count_;
  return EFI_SUCCESS;
}

EFI_STATUS OrderedListControl::Draw() {
  if (popup_ != nullptr) return popup_->Draw();
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  if (EFI_ERROR(CollectOptions())) return EFI_OUT_OF_RESOURCES;
  SortEntriesByStoredOrder();
  PoolPtr<CHAR16> prompt(PromptText());
  const UINT8 promptAttribute = PromptAttribute(greyed);
  const UINT8 valueAttribute = ValueAttribute(greyed);
  DrawPrompt(prompt.get(), labelColumn_ < width_ ? labelColumn_ : width_, promptAttribute);
  for (UINT16 i = 0; i < count_ && width_ > labelColumn_; ++i) {
    PoolPtr<CHAR16> option(OptionText(i));
    const UINTN size = StrLen(option.get()) + 3;
    PoolPtr<CHAR16> bracketed(static_cast<CHAR16 *>(AllocateZeroPool(size * sizeof(CHAR16))));
    if (!bracketed) return EFI_OUT_OF_RESOURCES;
    UnicodeSPrint(bracketed.get(), size, u"[%s]", option.get());
    PoolPtr<CHAR16> cut(CutWithEllipsis(bracketed.get(), width_ - labelColumn_));
    DrawStringAt(UINTN{column_} + labelColumn_, UINTN{row_} + i, cut.get(), valueAttribute);
  }
  MarkRowsDirty(row_, UINTN{row_} + (count_ != 0 ? count_ - 1 : 0));
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}

EFI_STATUS OrderedListControl::MoveOrderedListEntry(bool up) {
  if (popup_ == nullptr) return EFI_NOT_READY;
  const UINT16 from = popup_->Selection();
  if ((up && from == 0) || (!up && from + 1 >= count_)) return EFI_NOT_FOUND;
  const UINT16 to = up ? static_cast<UINT16>(from - 1) : static_cast<UINT16>(from + 1);
  const UINT16 id = ids_[from];
  const UINT64 value = values_[from];
  ids_[from] = ids_[to];
  values_[from] = values_[to];
  ids_[to] = id;
  values_[to] = value;
  PoolPtr<CHAR16> prompt(PromptText());
  const UINT16 width = popup_->Width();
  popup_->SetOptions(textHandle_, prompt.get(), ids_, count_);
  popup_->SetDimensions(width, popup_->Height());
  popup_->SetSelection(to);
  return EFI_SUCCESS;
}

EFI_STATUS OrderedListControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) return popup_ != nullptr ? EFI_UNSUPPORTED : RefreshTick();
  if (popup_ != nullptr && action.EventType == ActionEventType::Click) return DragEntry(action.Click);
  if (popup_ != nullptr) {
    const KeyAction mapped =
        action.EventType == ActionEventType::Key ? static_cast<KeyAction>(ActionOf(action)) : KeyAction::None;
    if (mapped == KeyAction::Plus || mapped == KeyAction::Minus) {
      MoveOrderedListEntry(mapped == KeyAction::Plus);
      return EFI_SUCCESS;
    }
    popup_->HandleAction(action);
    if (done_ != 0) {
      ClosePopup();
      if (chose_) Commit();
    }
    return EFI_SUCCESS;
  }
  if (!Focused() || ReadOnly() || count_ == 0) return EFI_UNSUPPORTED;
  if (ActionOf(action) != KeyAction::Enter) return EFI_UNSUPPORTED;
  CollectOptions();
  SortEntriesByStoredOrder();
  UINTN widest = 0;
  for (UINT16 i = 0; i < count_; ++i) {
    PoolPtr<CHAR16> text(OptionText(i));
    if (StringCells(text.get()) > widest) widest = StringCells(text.get());
  }
  return OpenPopup(static_cast<UINT16>(widest + kPopupPadding));
}

EFI_STATUS OrderedListControl::DragEntry(const ClickData &click) {
  // The list's columns, and its rows from one above its top to one below
  // its last.
  const UINT32 top = popup_->Row() > 0 ? popup_->Row() - 1U : 0U;
  const UINT32 bottom = UINT32{popup_->Row()} + popup_->Height();
  const bool inside = click.Column >= popup_->Column() && click.Column < UINT32{popup_->Column()} + popup_->Width() &&
                      click.Row >= top && click.Row <= bottom;
  if (!inside) return EFI_SUCCESS;
  const auto mapped = static_cast<KeyAction>(HookTranslateClick(&click));
  if (mapped != KeyAction::ClickDrag) {
    if (mapped != KeyAction::Enter) dragging_ = 0;
    return EFI_SUCCESS;
  }
  const UINT32 selectedRow = UINT32{popup_->Row()} + 1 + (popup_->Selection() - popup_->FirstItem());
  if (dragging_ == 0) {
    if (click.Row == selectedRow) dragging_ = 1;
    return EFI_SUCCESS;
  }
  if (click.Row != selectedRow) MoveOrderedListEntry(click.Row < selectedRow);
  return EFI_SUCCESS;
}

void OrderedListControl::Commit() {
  const UINT32 size = ElementSize();
  UINT16 width = GetOrderedListWidth(info_);
  if (size == kOrderElementSize &&
      (info_.VariableIndex == setup_index::kBootOrder || info_.VariableIndex == setup_index::kLegacyDevOrder))
    width = static_cast<UINT16>(count_ * kOrderElementSize);
  FreePoolAndNull(order_);
  order_ = static_cast<UINT8 *>(AllocateZeroPool(width != 0 ? width : 1));
  if (order_ == nullptr) return;
  for (UINT16 i = 0; i < count_ && (i + 1) * size <= width; ++i) CopyMem(order_ + UINTN{i} * size, &values_[i], size);
  SaveControlOldValue(&info_);
  if (auto *cookie = static_cast<CallbackCookie *>(Cookie())) {
    cookie->VariableIndex = info_.VariableIndex;
    cookie->Offset = GetQuestionVarOffset(info_);
    cookie->Width = width;
    cookie->Data = order_;
    RaiseCallback(cookie);
  }
  if (Interactive()) CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing);
  Refind();
}
