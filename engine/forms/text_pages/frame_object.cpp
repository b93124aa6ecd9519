#include "engine/forms/text_pages/frame_object.h"

#include "engine/core/cached_values.h"
#include "engine/core/hook_table.h"
#include "engine/core/password_value.h"
#include "engine/core/reset_request.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_pages/application_object.h"
#include "engine/forms/text_pages/control_kinds.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

constexpr UINT8 kScrollBarAttribute = 0x71;
constexpr UINT16 kControlMargin = 2;
constexpr UINT32 kMemoControlFlags = control_flags::kValid;

bool IsHotKey(const KeyRecord &key) {
  for (const HotKeyActionRecord &row : gHotKeyActionTable) {
    if (row.ScanCode == key.ScanCode && row.Character == key.UnicodeChar) return true;
  }
  return false;
}

}  // namespace

FrameObject::~FrameObject() { DropControls(); }

void FrameObject::DropControls() {
  for (UINT32 i = 0; i < count_; ++i) DestroyObject(controls_[i]);
  FreePoolAndNull(controls_);
  count_ = 0;
  focused_ = kNoFocus;
  firstVisible_ = 0;
  lastVisible_ = 0;
  if (memo_ != nullptr) DestroyObject(memo_);
  memo_ = nullptr;
  FreePoolAndNull(blankLine_);
}

EFI_STATUS FrameObject::Initialize(const void *layoutRow) {
  if (layoutRow == nullptr) return EFI_INVALID_PARAMETER;
  CopyMem(&layout_, layoutRow, sizeof(layout_));
  if (pageIndex_ == 0) return EFI_SUCCESS;
  blankLine_ = static_cast<CHAR16 *>(AllocateZeroPool((UINTN{layout_.Width} + 1) * sizeof(CHAR16)));
  if (blankLine_ == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT8 i = 0; i < layout_.Width; ++i) blankLine_[i] = kBlank;
  return EFI_SUCCESS;
}

UINT16 FrameObject::ControlWidth() const {
  if (Type() == FrameType::MenuBar) return layout_.Width;
  const UINT16 taken = static_cast<UINT16>(gControlIndent + kControlMargin);
  return layout_.Width > taken ? static_cast<UINT16>(layout_.Width - taken) : 1;
}

EFI_STATUS FrameObject::AddControl(const ControlInfo &info) {
  auto *grown = static_cast<PageControl **>(
      ReallocatePoolCopy(controls_, count_ * sizeof(void *), (count_ + 1) * sizeof(void *)));
  if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
  controls_ = grown;
  PageControl *control = CreatePageControl(info.Type(), this);
  if (control == nullptr) return EFI_UNSUPPORTED;
  EFI_STATUS status = control->Initialize(&info);
  if (EFI_ERROR(status)) {
    DestroyObject(control);
    return status;
  }
  control->SetDimensions(ControlWidth(), 1);
  control->SetAttributes(layout_.Foreground, layout_.Background);
  control->SetFrameKind(layout_.Type);
  control->SetPosition(static_cast<UINT16>(layout_.Left + gControlIndent), static_cast<UINT16>(layout_.Top + count_));
  controls_[count_++] = control;
  PlaceVisible();
  return EFI_SUCCESS;
}

EFI_STATUS FrameObject::AddMemo(const ControlInfo &info, bool scrolling) {
  if (memo_ == nullptr && EFI_ERROR(CreateObject(&memo_))) return EFI_OUT_OF_RESOURCES;
  memoOpcode_ = SubtitleOpcode{kSubtitleOpCode, sizeof(SubtitleOpcode), 0, 0, 0};
  const auto *source = static_cast<const SubtitleOpcode *>(info.QuestionOpcode);
  if (source != nullptr) memoOpcode_.Prompt = source->Prompt;
  memoInfo_ = info;
  memoInfo_.QuestionOpcode = &memoOpcode_;
  memoInfo_.Flags |= kMemoControlFlags;
  memoInfo_.ControlType = control_type::kSubtitle;
  EFI_STATUS status = memo_->Initialize(&memoInfo_);
  if (EFI_ERROR(status)) return status;
  memo_->SetFrameKind(scrolling ? kScrollingTextFrame : layout_.Type);
  memo_->SetPosition(layout_.Left, layout_.Top);
  // The help frames keep their right column free (the item help's scroll
  // bar): both end one column short of the screen's edge.
  const UINT16 narrower = Type() == FrameType::ItemHelp || Type() == FrameType::KeyHelp ? 1 : 0;
  status = memo_->SetDimensions(static_cast<UINT16>(layout_.Width - narrower), layout_.Height);
  memo_->SetAttributes(layout_.Foreground, layout_.Background);
  if (scrolling) memo_->SetMode(static_cast<UINT8>(TextAlignment::Left));
  return status;
}

bool FrameObject::Shown(UINT32 index) const {
  const ControlConditionState state = CheckControlCondition(controls_[index]->Info());
  return state == ControlConditionState::Active || state == ControlConditionState::Greyed;
}

bool FrameObject::TakeFocus(UINT32 index) {
  if (static_cast<INT32>(index) == focused_) return controls_[index]->Focused();
  if (EFI_ERROR(controls_[index]->SetFocus(true))) return false;
  if (focused_ >= 0) controls_[focused_]->SetFocus(false);
  focused_ = static_cast<INT32>(index);
  return true;
}

void FrameObject::DropFocus() {
  if (focused_ >= 0) controls_[focused_]->SetFocus(false);
  focused_ = kNoFocus;
}

void FrameObject::FocusFirst() {
  firstVisible_ = 0;
  for (UINT32 i = 0; i < count_; ++i) {
    if (Shown(i) && TakeFocus(i)) break;
  }
  PlaceVisible();
}

bool FrameObject::FocusQuestion(UINT16 questionId) {
  for (UINT32 i = 0; i < count_; ++i) {
    if (controls_[i]->Info().QuestionId == questionId && Shown(i) && TakeFocus(i)) {
      FitVisibleRange(i);
      return true;
    }
  }
  return false;
}

UINT16 FrameObject::HeightOf(UINT32 index) const {
  UINT16 rows = 1;
  controls_[index]->GetControlHeight(ControlWidth(), &rows);
  return rows != 0 ? rows : 1;
}

UINT32 FrameObject::TotalRows() const {
  UINT32 rows = 0;
  for (UINT32 i = 0; i < count_; ++i) {
    if (Shown(i)) rows += HeightOf(i);
  }
  return rows;
}

void FrameObject::PlaceVisible() {
  if (count_ == 0) return;
  if (firstVisible_ >= count_) firstVisible_ = 0;
  UINT32 row = layout_.Top;
  const UINT32 bottom = UINT32{layout_.Top} + layout_.Height;
  lastVisible_ = firstVisible_;
  for (UINT32 i = firstVisible_; i < count_; ++i) {
    if (!Shown(i)) continue;
    const UINT16 height = HeightOf(i);
    if (row + height > bottom && i != firstVisible_) break;
    controls_[i]->SetPosition(static_cast<UINT16>(layout_.Left + gControlIndent), static_cast<UINT16>(row));
    controls_[i]->SetDimensions(ControlWidth(), height);
    row += height;
    lastVisible_ = i;
  }
}

void FrameObject::LayoutControls() {
  if (TotalRows() <= layout_.Height) firstVisible_ = 0;
  PlaceVisible();
}

void FrameObject::FitVisibleRange(UINT32 index) {
  if (index < firstVisible_) firstVisible_ = index;
  PlaceVisible();
  while (index > lastVisible_ && firstVisible_ < index) {
    ++firstVisible_;
    PlaceVisible();
  }
}

void FrameObject::DrawScrollBar(UINT32 totalRows) {
  const UINTN column = UINTN{layout_.Left} + layout_.Width - 1;
  const UINTN top = layout_.Top;
  const UINTN height = layout_.Height;
  if (height < 3) return;
  const UINTN track = height - 2;
  UINT32 rowsAbove = 0;
  for (UINT32 i = 0; i < firstVisible_; ++i) {
    if (Shown(i)) rowsAbove += HeightOf(i);
  }
  UINTN thumb = track * height / totalRows;
  if (thumb == 0) thumb = 1;
  UINTN thumbTop = track * rowsAbove / totalRows;
  if (thumbTop + thumb > track) thumbTop = track - thumb;
  const CHAR16 up[2] = {kArrowUp, 0};
  const CHAR16 down[2] = {kArrowDown, 0};
  DrawStringAt(column, top, up, kScrollBarAttribute);
  for (UINTN r = 0; r < track; ++r) {
    const CHAR16 cell[2] = {r >= thumbTop && r < thumbTop + thumb ? kFullBlock : kLightShade, 0};
    DrawStringAt(column, top + 1 + r, cell, kScrollBarAttribute);
  }
  DrawStringAt(column, top + height - 1, down, kScrollBarAttribute);
}

EFI_STATUS FrameObject::Draw() {
  if (layout_.Shown == 0 || (count_ == 0 && memo_ == nullptr)) return EFI_UNSUPPORTED;
  const UINT8 attribute = layout_.Foreground | layout_.Background;
  if (memo_ != nullptr) {
    if (blankLine_ != nullptr) {
      for (UINT8 r = 0; r < layout_.Height; ++r) DrawStringAt(layout_.Left, layout_.Top + r, blankLine_, attribute);
    }
    memo_->Draw();
    MarkRowsDirty(layout_.Top, UINTN{layout_.Top} + layout_.Height - 1);
    return EFI_SUCCESS;
  }
  if (PageControl *focused = Focused()) {
    if (focused->HoldsInput()) return focused->Draw();
    if (CheckControlCondition(focused->Info()) != ControlConditionState::Active && Type() != FrameType::ItemHelp)
      DropFocus();
  }
  if (blankLine_ != nullptr) {
    for (UINT8 r = 0; r < layout_.Height; ++r) DrawStringAt(layout_.Left, layout_.Top + r, blankLine_, attribute);
  }
  LayoutControls();
  if (focused_ < 0 && Type() != FrameType::MenuBar) {
    for (UINT32 i = firstVisible_; i <= lastVisible_ && i < count_; ++i) {
      if (Shown(i) && TakeFocus(i)) break;
    }
  }
  if (focused_ >= 0 && (static_cast<UINT32>(focused_) < firstVisible_ || static_cast<UINT32>(focused_) > lastVisible_))
    DropFocus();
  for (UINT32 i = firstVisible_; i <= lastVisible_ && i < count_; ++i) {
    if (Shown(i)) controls_[i]->Draw();
  }
  const UINT32 total = TotalRows();
  scrollBar_ = total > layout_.Height ? 1 : 0;
  if (scrollBar_ != 0) DrawScrollBar(total);
  MarkRowsDirty(layout_.Top, UINTN{layout_.Top} + layout_.Height - 1);
  return EFI_SUCCESS;
}

EFI_STATUS FrameObject::MoveFocus(bool up) {
  if (count_ == 0) return EFI_UNSUPPORTED;
  UINT32 index = focused_ >= 0 ? static_cast<UINT32>(focused_) : firstVisible_;
  for (UINT32 step = 0; step < count_; ++step) {
    index = up ? (index == 0 ? count_ - 1 : index - 1) : (index + 1 == count_ ? 0 : index + 1);
    if (Shown(index) && TakeFocus(index)) {
      FitVisibleRange(index);
      return EFI_SUCCESS;
    }
  }
  if (focused_ >= 0 && Shown(static_cast<UINT32>(focused_)) && controls_[focused_]->Focused()) return EFI_SUCCESS;
  firstVisible_ = 0;
  lastVisible_ = 0;
  return EFI_UNSUPPORTED;
}

EFI_STATUS FrameObject::ScrollPage(bool up) {
  if (count_ == 0) return EFI_UNSUPPORTED;
  if (up) {
    if (firstVisible_ == 0) return EFI_UNSUPPORTED;
    UINT32 rows = 0;
    UINT32 first = firstVisible_;
    while (first > 0) {
      const UINT32 height = Shown(first - 1) ? HeightOf(first - 1) : 0;
      if (rows + height > layout_.Height) break;
      rows += height;
      --first;
    }
    firstVisible_ = first;
  } else {
    if (lastVisible_ + 1 >= count_) return EFI_UNSUPPORTED;
    firstVisible_ = lastVisible_ + 1;
  }
  PlaceVisible();
  for (UINT32 i = firstVisible_; i <= lastVisible_ && i < count_; ++i) {
    if (Shown(i) && TakeFocus(i)) break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS FrameObject::HandleAction(ActionObject &action) {
  if (memo_ != nullptr) return memo_->HandleAction(action);
  if (count_ == 0) return EFI_UNSUPPORTED;
  if (action.EventType == ActionEventType::Timer) {
    EFI_STATUS result = EFI_UNSUPPORTED;
    for (UINT32 i = 0; i < count_; ++i) {
      if (!EFI_ERROR(controls_[i]->HandleAction(action))) result = EFI_SUCCESS;
    }
    return result;
  }
  if (action.EventType != ActionEventType::Key && action.EventType != ActionEventType::Click) return EFI_UNSUPPORTED;
  if (PageControl *focused = Focused()) {
    if (!EFI_ERROR(focused->HandleAction(action))) return EFI_SUCCESS;
  } else if (action.EventType == ActionEventType::Click) {
    // An unfocused control under the pointer takes the click.
    for (UINT32 i = firstVisible_; i <= lastVisible_ && i < count_; ++i) {
      const ControlObject &c = *controls_[i];
      if (action.Click.Row >= c.Row() && action.Click.Row < UINT32{c.Row()} + c.Height() && Shown(i) && TakeFocus(i))
        return controls_[i]->HandleAction(action);
    }
  }
  if (action.EventType != ActionEventType::Key) return EFI_UNSUPPORTED;
  const auto mapped = static_cast<KeyAction>(HookTranslateKey(action.Key));
  if ((mapped != KeyAction::None || IsHotKey(action.Key)) && CheckInconsistentIf(pageIndex_)) {
    action.ClearAction();
    return EFI_SUCCESS;
  }
  switch (mapped) {
    case KeyAction::Up:
      return MoveFocus(true);
    case KeyAction::Down:
      return MoveFocus(false);
    case KeyAction::PageUp:
      return ScrollPage(true);
    case KeyAction::PageDown:
      return ScrollPage(false);
    case KeyAction::Home:
      while (firstVisible_ != 0 && !EFI_ERROR(ScrollPage(true))) {
      }
      return EFI_SUCCESS;
    case KeyAction::End:
      while (lastVisible_ + 1 < count_ && !EFI_ERROR(ScrollPage(false))) {
      }
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

void GotoPageCallback(void *, EngineObject *control, void *cookie) {
  const auto *record = static_cast<const CallbackCookie *>(cookie);
  const auto *caller = static_cast<const PageControl *>(control);
  OpenPage(record->PageIndex, caller != nullptr ? caller->Info().TargetQuestion : 0, NavigationAction::Goto);
}

void SelectPageCallback(void *, EngineObject *, void *cookie) {
  OpenPage(static_cast<const CallbackCookie *>(cookie)->PageIndex, 0, NavigationAction::MenuBar);
}

void StoreValueCallback(void *, EngineObject *control, void *cookie) {
  const auto *record = static_cast<const CallbackCookie *>(cookie);
  if (gVariableCache.Entry(record->VariableIndex) == nullptr) return;
  SetVariableValue(record->VariableIndex, record->Offset, record->Width, record->Data);
  if (record->VariableIndex == setup_index::kPlatformLanguage)
    SetVariableValueQuiet(record->VariableIndex, record->Offset, record->Width, record->Data);
  const auto *caller = static_cast<const PageControl *>(control);
  if (caller != nullptr && (caller->Info().Flags & control_flags::kResetRequired) != 0) gResetRequested = 1;
}

void StorePasswordCallback(void *, EngineObject *control, void *cookie) {
  const auto *record = static_cast<const CallbackCookie *>(cookie);
  const auto *caller = static_cast<const PageControl *>(control);
  if (caller == nullptr) return;
  auto *text = static_cast<CHAR16 *>(const_cast<void *>(record->Data));
  CHAR16 *stored = nullptr;
  PoolPtr<CHAR16> padded;
  if (IsPasswordEncoded(caller->Info())) {
    stored = CopyAndEncodePassword(text, record->Width);
    if (stored == nullptr) return;
    if (stored != text) padded.reset(stored);
  } else {
    // The stored field is as wide as the question; the text's end is zeros.
    padded.reset(static_cast<CHAR16 *>(AllocateZeroPool(record->Width + sizeof(CHAR16))));
    if (!padded) return;
    const UINTN characters = record->Width / sizeof(CHAR16);
    for (UINTN i = 0; i < characters && text[i] != 0; ++i) padded[i] = text[i];
    stored = padded.get();
  }
  SetVariableValue(record->VariableIndex, record->Offset, record->Width, stored);
  if (padded) ZeroMem(padded.get(), record->Width);
  if ((caller->Info().Flags & control_flags::kResetRequired) != 0) gResetRequested = 1;
}
