#include "ui/widgets/edit_box.h"

#include <span>

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/strings.h"
#include "ui/runtime/pointer/input_panel_bridge.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/setup/value_text.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/widget_property.h"

EntryRangeErrorHandler gEntryRangeErrorHandler = nullptr;

namespace {

constexpr INT32 kLabelTextSize = 20;
constexpr UINT32 kFillColour = 0x33FFFFFF;
// A typed character the owner turned into one of these is dropped.
constexpr CHAR16 kDroppedCharacter = 0x2000;

constexpr bool Is(UINT32 action, KeyAction key) { return action == static_cast<UINT32>(key); }

// Key actions that type their character.
bool IsCharacterAction(UINT32 action) {
  return Is(action, KeyAction::None) || Is(action, KeyAction::Letter) || Is(action, KeyAction::Digit) ||
         Is(action, KeyAction::ScrollUp) || Is(action, KeyAction::ScrollDown);
}

}  // namespace

CEditBox::CEditBox(CView *parentView) : CWidget(parentView) {
  label_ = new CTextLabel(contentView_);
  label_->Release();
  label_->textSize = static_cast<INT32>(kLabelTextSize * gScaleY);
  label_->vAlign = LabelVAlign::Top;
  label_->multiLine = false;
  label_->wordWrap = false;
  SetBorderColor(borderColors[static_cast<int>(VisualState::Normal)]);
  SetFillColor(kFillColour);
}

bool CEditBox::IsNumber() const { return IsNumericFormat(static_cast<ValueFormat>(format_)); }
bool CEditBox::IsPassword() const { return static_cast<ValueFormat>(format_) == ValueFormat::Password; }
bool CEditBox::IsString() const { return static_cast<ValueFormat>(format_) == ValueFormat::Text; }

void CEditBox::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  if (auto align = FindPropertyU32(list, WidgetProperty::TextAlign)) {
    label_->vAlign = static_cast<LabelVAlign>(*align & 0xFF);
  }
  if (auto x = FindPropertyU32(list, WidgetProperty::WrapMargin)) label_->GetView()->SetX(static_cast<INT32>(*x));
  if (FindPropertyU32(list, WidgetProperty::CommitOnChange)) commitOnChange_ = true;
  if (textSize != 0) label_->textSize = static_cast<INT32>(textSize);
  if (fontGuid != nullptr) label_->fontGuid = reinterpret_cast<const EFI_GUID *>(fontGuid);
  if (textColor != 0) label_->GetView()->SetForegroundColor(textColor);
  if (!FindPropertyU32(list, WidgetProperty::BackgroundColor)) backgroundColor = GetView()->GetBackgroundColor();
}

void CEditBox::SetFormat(UINT32 code) {
  CWidget::SetFormat(code);
  minimum_ = maximum_ = 0;
  if (payload_ == nullptr) return;
  const NodePayloadKind kind = GetNodePayloadKind(payload_);
  if (IsNumber() && IsNumericPayloadKind(kind)) {
    const auto *numeric = static_cast<const NumericPayload *>(payload_);
    rules_.Base = IsSignedPayloadKind(kind) ? EntryBase::SignedDecimal : static_cast<EntryBase>(numeric->Display);
    rules_.Minimum = numeric->Minimum;
    rules_.Maximum = numeric->Maximum;
    rules_.Step = numeric->Step;
    minimum_ = 0;
    maximum_ = EntryCapacity(rules_);
  } else if (HasLengthLimits() && kind == NodePayloadKind::LengthLimits) {
    const auto *limits = static_cast<const LengthLimitsPayload *>(payload_);
    minimum_ = limits->Minimum;
    maximum_ = limits->Maximum;
  }
}

void CEditBox::OnWidthChanged() {
  CPanel::OnWidthChanged();
  CView *labelView = label_->GetView();
  if (!labelView->GetAutoWidth() && !labelView->GetAutoSize()) labelView->SetWidth(contentView_->GetWidth());
}

void CEditBox::OnHeightChanged() {
  CPanel::OnHeightChanged();
  CView *labelView = label_->GetView();
  if (!labelView->GetAutoHeight() && !labelView->GetAutoSize()) labelView->SetHeight(contentView_->GetHeight());
}

void CEditBox::SetDisplay(const CHAR16 *text) { display_.reset(text != nullptr ? StrDuplicate(text) : nullptr); }

void CEditBox::Show() { label_->SetText(IsPassword() ? buffer_.Masked() : buffer_.Text()); }

void CEditBox::SetText(CHAR16 *text, UINTN extra) {
  CWidget::SetText(text, extra);
  buffer_.Release();
  if (text != nullptr) {
    const ValueFormat format = static_cast<ValueFormat>(format_);
    const UINTN size = IsNumber() ? NumericFormatWidth(format) : (extra != 0 ? extra : StrSize(text));
    const auto *bytes = reinterpret_cast<const UINT8 *>(text);
    display_.reset(
        ValueToDisplayString(std::span<const UINT8>(bytes, size), format, static_cast<NumericDisplay>(rules_.Base)));
    if (maximum_ > 0) buffer_.Allocate(maximum_, IsPassword());
  }
  buffer_.Assign(display_.get());
  // A box without a buffer still shows its value.
  label_->SetText(buffer_.HasBuffer() ? (IsPassword() ? buffer_.Masked() : buffer_.Text()) : DisplayText());
  CView *view = GetView();
  CView *labelView = label_->GetView();
  if (labelView->GetAutoHeight()) view->SetHeight(labelView->GetHeight() + 2 * contentInsetY_);
  if (labelView->GetAutoWidth()) view->SetWidth(labelView->GetWidth() + 2 * contentInsetX_);
}

void CEditBox::RestoreFromDisplay() {
  buffer_.Assign(display_.get());
  Show();
}

void CEditBox::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  PointerModeKind mode = PointerModeKind::Keep;
  if (HasLengthLimits()) {
    mode = PointerModeKind::Text;
  } else if (IsNumber()) {
    mode = rules_.Base == EntryBase::Hexadecimal ? PointerModeKind::Hexadecimal : PointerModeKind::Decimal;
  }
  SetPointerMode(mode);
  UpdateVisuals();
}

void CEditBox::OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  Ref<CView> keep(GetView());
  if (!InputPanelActive()) RestorePointerMode();
  if (commitOnChange_ && edited_) Commit();
  UpdateVisuals();
}

void CEditBox::OnBlur() {
  Ref<CView> keep(GetView());
  CWidget::OnBlur();
  if (buffer_.Length() == 0 && display_) RestoreFromDisplay();
  // Clear the mark first: the commit may blur the box again.
  if (commitOnChange_ && edited_) Commit();
  UpdateVisuals();
  RestorePointerMode();
}

void CEditBox::BeginEdit() {
  if (!edited_) Notify(WidgetEvent::EditBegan, nullptr, NotifyRule::CallbackOnly);
}

bool CEditBox::Commit() {
  if (!buffer_.HasBuffer()) return false;
  Ref<CView> keep(GetView());
  edited_ = false;
  if (IsNumber()) {
    CommitNumber();
  } else if (IsString()) {
    CommitString();
  } else if (IsPassword()) {
    CommitPassword();
  }
  RestorePointerMode();
  return true;
}

void CEditBox::CommitNumber() {
  UINT64 value = 0;
  if (ParseEntryNumber(buffer_.Text(), buffer_.Length(), rules_.Base, &value) && EntryInRange(rules_, value)) {
    const UINT64 aligned = AlignEntryToStep(rules_, value);
    if (aligned != value) {
      CHAR16 text[kEntryNumberTextSize] = {};
      FormatEntryNumber(aligned, rules_.Base, text, kEntryNumberTextSize);
      buffer_.Assign(text);
      Show();
      value = aligned;
    }
    Notify(WidgetEvent::Activate, &value, NotifyRule::Enabled);
    SetDisplay(buffer_.Text());
    return;
  }
  if (gEntryRangeErrorHandler != nullptr) gEntryRangeErrorHandler(this);
  RestoreFromDisplay();
}

void CEditBox::CommitString() {
  if (buffer_.Length() >= minimum_ && buffer_.Length() <= maximum_) {
    Notify(WidgetEvent::Activate, const_cast<CHAR16 *>(buffer_.Text()), NotifyRule::Enabled);
    SetDisplay(buffer_.Text());
    return;
  }
  RestoreFromDisplay();
}

void CEditBox::CommitPassword() {
  // Enter moves on to the next field.
  for (CView *ancestor = GetView()->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
    CController *controller = ancestor->GetController();
    if (controller != nullptr && controller->OnKey(static_cast<UINT32>(KeyAction::Down))) break;
  }
  if (reportPasswordOnEnter) Notify(WidgetEvent::Activate, const_cast<CHAR16 *>(buffer_.Text()));
}

bool CEditBox::StepNumber(bool up) {
  if (!display_) return false;
  Ref<CView> keep(GetView());
  Notify(WidgetEvent::EditBegan, nullptr, NotifyRule::CallbackOnly);
  UINT64 value = 0;
  if (!ParseEntryNumber(display_.get(), StrLen(display_.get()), rules_.Base, &value)) return true;
  if (StepEntryNumber(rules_, up, &value)) {
    CHAR16 text[kEntryNumberTextSize] = {};
    FormatEntryNumber(value, rules_.Base, text, kEntryNumberTextSize);
    if (StrLen(text) <= maximum_) {
      SetDisplay(text);
      if (!buffer_.HasBuffer()) buffer_.Allocate(maximum_, false);
      RestoreFromDisplay();
    }
  }
  if (commitOnChange_) Commit();
  return true;
}

bool CEditBox::Type(UINT32 action, CHAR16 c) {
  const bool replacing = commitOnChange_ && !edited_;
  if (!buffer_.HasBuffer() || (!replacing && buffer_.IsFull())) return CWidget::OnKey(action);
  if (c == 0) return false;
  if (IsNumber()) c = EntryNumberCharacter(c, rules_.Base);
  Ref<CView> keep(GetView());
  BeginEdit();
  if (replacing) buffer_.Clear();
  edited_ = true;
  if (IsPassword()) {
    CHAR16 typed = c;
    Notify(static_cast<WidgetEvent>(action), &typed, NotifyRule::CallbackOnly);
    if (typed == 0 || typed == kDroppedCharacter) return false;
    c = typed;
  }
  // Characters a number does not take still count as handled.
  if (c != 0) buffer_.Append(c);
  Show();
  return true;
}

bool CEditBox::Backspace() {
  if (buffer_.Length() == 0) return false;
  Ref<CView> keep(GetView());
  BeginEdit();
  buffer_.RemoveLast();
  edited_ = true;
  if (IsPassword()) {
    CHAR16 key = GetKeyChar();
    Notify(WidgetEvent::PasswordBackspace, &key, NotifyRule::CallbackOnly);
  }
  Show();
  return true;
}

bool CEditBox::OnKey(UINT32 action) {
  if (Is(action, KeyAction::Left) || Is(action, KeyAction::Right) || Is(action, KeyAction::Up) ||
      Is(action, KeyAction::Down) || Is(action, KeyAction::Tab) || Is(action, KeyAction::ShiftTab)) {
    return CWidget::OnKey(action);
  }
  if (Is(action, KeyAction::Enter)) return Commit();
  if (Is(action, KeyAction::Plus) || Is(action, KeyAction::Minus)) {
    if (IsNumber()) return StepNumber(Is(action, KeyAction::Plus));
    if (IsString()) return commitOnChange_ ? Commit() : false;
    return Type(action, GetKeyChar());
  }
  if (Is(action, KeyAction::Backspace)) return Backspace();
  if (Is(action, KeyAction::Space)) {
    if (!IsString() || !buffer_.HasBuffer() || buffer_.IsFull()) return false;
    Ref<CView> keep(GetView());
    BeginEdit();
    edited_ = true;
    buffer_.Append(u' ');
    Show();
    return true;
  }
  if (GetKeyScanCode() != 0 || !IsCharacterAction(action)) return CWidget::OnKey(action);
  return Type(action, GetKeyChar());
}

void CEditBox::UpdateVisuals() {
  CView *view = GetView();
  if (view == nullptr) return;
  UINT32 background = backgroundColor;
  UINT32 text = textColor;
  VisualState panel = VisualState::Normal;
  bool normal = false;
  if (state_ == ControlState::Greyed) {
    background = greyedBackgroundColor;
    text = greyedTextColor;
    panel = VisualState::Greyed;
  } else if (hover_) {
    background = hoverBackgroundColor;
    text = hoverTextColor;
    panel = focus_ ? VisualState::HoverFocus : VisualState::Hover;
  } else if (focus_) {
    background = focusBackgroundColor;
    text = focusTextColor;
    panel = VisualState::Focus;
  } else {
    normal = true;
  }
  if ((background != 0 || normal) && background != view->GetBackgroundColor()) view->SetBackgroundColor(background);
  if (text != 0 && text != label_->GetView()->GetForegroundColor()) label_->GetView()->SetForegroundColor(text);
  const UINT32 border = borderColors[static_cast<int>(panel)];
  const UINT32 fill = fillColors[static_cast<int>(panel)];
  if (border != GetBorderColor() || fill != GetFillColor()) {
    SetBorderColor(border);
    SetFillColor(fill);
    view->MarkDirty();
  }
}
