#include "ui/widgets/text_area.h"

#include <span>

#include "engine/core/hook_defaults/key_actions.h"
#include "engine/forms/text/message_box_control.h"
#include "platform/memory.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/pointer/input_panel_bridge.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/setup/value_text.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_layout.h"
#include "ui/runtime/text/text_measure.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/entry_number.h"
#include "ui/widgets/widget_property.h"

namespace {

constexpr INT32 kLabelTextSize = 20;
constexpr float kLineExtra = 26.0f;
// A click's point is taken this far up and left, where the text starts.
constexpr INT32 kClickSlackY = 5;
constexpr INT32 kClickSlackX = 15;
constexpr UINT64 kEngineStrings = ~UINT64{0};

constexpr bool Is(UINT32 action, KeyAction key) { return action == static_cast<UINT32>(key); }

}  // namespace

CTextArea::CTextArea(CView *parentView) : CWidget(parentView) {
  label_ = new CTextLabel(contentView_);
  label_->Release();
  label_->textSize = static_cast<INT32>(kLabelTextSize * gScaleY);
  label_->vAlign = LabelVAlign::Top;
  label_->caretShown = true;
  label_->lineSpacing = 1.0f;
  label_->lineExtra = kLineExtra;
  SetBorderColor(0);
}

void CTextArea::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  INT32 margin = 0;
  if (auto align = FindPropertyU32(list, WidgetProperty::TextAlign))
    label_->vAlign = static_cast<LabelVAlign>(*align & 0xFF);
  if (auto x = FindPropertyU32(list, WidgetProperty::LabelX)) margin += 2 * static_cast<INT32>(*x);
  if (auto x = FindPropertyU32(list, WidgetProperty::WrapMargin)) {
    label_->GetView()->SetX(static_cast<INT32>(*x));
    margin += 2 * static_cast<INT32>(*x);
  }
  label_->widthAdjust = margin;
  if (textSize != 0) label_->textSize = static_cast<INT32>(textSize);
  if (fontGuid != nullptr) label_->fontGuid = reinterpret_cast<const EFI_GUID *>(fontGuid);
  if (textColor != 0) label_->GetView()->SetForegroundColor(textColor);
  if (!FindPropertyU32(list, WidgetProperty::BackgroundColor)) backgroundColor = GetView()->GetBackgroundColor();
}

void CTextArea::SetFormat(UINT32 code) {
  CWidget::SetFormat(code);
  minimum_ = maximum_ = 0;
  if (payload_ == nullptr) return;
  const NodePayloadKind kind = GetNodePayloadKind(payload_);
  if (IsNumericFormat(static_cast<ValueFormat>(code)) && IsNumericPayloadKind(kind)) {
    const auto *numeric = static_cast<const NumericPayload *>(payload_);
    EntryNumberRules rules;
    rules.Base = IsSignedPayloadKind(kind) ? EntryBase::SignedDecimal : static_cast<EntryBase>(numeric->Display);
    rules.Minimum = numeric->Minimum;
    rules.Maximum = numeric->Maximum;
    displayFlags_ = static_cast<NumericDisplay>(rules.Base);
    maximum_ = EntryCapacity(rules);
  } else if (kind == NodePayloadKind::LengthLimits) {
    const auto *limits = static_cast<const LengthLimitsPayload *>(payload_);
    minimum_ = limits->Minimum;
    maximum_ = limits->Maximum;
  }
}

void CTextArea::SetText(CHAR16 *text, UINTN extra) {
  CWidget::SetText(text, extra);
  edit_.reset();
  backup_.reset();
  length_ = 0;
  caret_ = 0;
  if (text != nullptr) {
    const ValueFormat format = static_cast<ValueFormat>(format_);
    const UINTN width = NumericFormatWidth(format);
    const UINTN size = width != 0 ? width : (extra != 0 ? extra : StrSize(text));
    display_.reset(ValueToDisplayString(std::span<const UINT8>(reinterpret_cast<const UINT8 *>(text), size), format,
                                        displayFlags_));
    if (maximum_ > 0) {
      const UINTN bytes = (static_cast<UINTN>(maximum_) + 1) * sizeof(CHAR16);
      edit_ = PoolPtr<CHAR16>::AllocateZero(bytes);
      backup_ = PoolPtr<CHAR16>::AllocateZero(bytes);
      if (!edit_ || !backup_) {
        edit_.reset();
        backup_.reset();
      }
    }
  }
  if (edit_ && display_) {
    const UINTN n = StrLen(display_.get());
    length_ = static_cast<UINT16>(n < maximum_ ? n : maximum_);
    CopyMem(edit_.get(), display_.get(), length_ * sizeof(CHAR16));
    edit_[length_] = 0;
  }
  label_->SetText(edit_ ? edit_.get() : (display_ ? display_.get() : nullptr));
  CView *view = GetView();
  CView *labelView = label_->GetView();
  if (labelView->GetAutoHeight()) view->SetHeight(labelView->GetHeight() + 2 * contentInsetY_);
  if (labelView->GetAutoWidth()) view->SetWidth(labelView->GetWidth() + 2 * contentInsetX_);
}

void CTextArea::Show() {
  edit_[length_] = 0;
  label_->caretIndex = caret_;
  // The label keeps a text's length: hand it over anew, empty or not.
  label_->SetText(nullptr);
  label_->SetText(edit_.get());
  label_->GetView()->MarkDirty();
}

UINTN CTextArea::CountLines() {
  if (!edit_) return 0;
  TextLayout &layout = label_->Layout();
  const CView *labelView = label_->GetView();
  layout.Box = TextBox{0, 0, static_cast<float>(labelView->GetWidth() - label_->widthAdjust),
                       static_cast<float>(labelView->GetHeight())};
  layout.Wrap = label_->multiLine ? (label_->wordWrap ? WrapMode::LinesAtWords : WrapMode::LinesAtChars)
                                  : WrapMode::OneLineAtWords;
  UINTN lines = TextLayoutCountLines(layout);
  if (length_ > 0 && edit_[length_ - 1] == u'\n') ++lines;
  return lines;
}

bool CTextArea::Insert(CHAR16 c) {
  if (length_ >= maximum_) return true;
  if (c == u'\r') c = u'\n';
  if (c == 0) return false;
  CopyMem(backup_.get(), edit_.get(), (static_cast<UINTN>(maximum_) + 1) * sizeof(CHAR16));
  for (UINT16 i = length_; i > caret_; --i) edit_[i] = edit_[i - 1];
  edit_[caret_] = c;
  ++length_;
  ++caret_;
  Show();
  if (CountLines() <= kTextAreaMaxLines) return true;
  // The key would open a tenth line: back to the text before it.
  CopyMem(edit_.get(), backup_.get(), (static_cast<UINTN>(maximum_) + 1) * sizeof(CHAR16));
  --length_;
  --caret_;
  Show();
  MessageBoxRecord record{};
  record.HiiHandle = kEngineStrings;
  record.Title = static_cast<UINT16>(EngineString::TextAreaWarning);
  record.Message = static_cast<UINT16>(EngineString::TextAreaLineLimit);
  ShowConfirmation(record, kTextAreaWarningAction);
  return true;
}

bool CTextArea::Backspace() {
  if (caret_ == 0) return true;
  for (UINT16 i = caret_ - 1; i + 1 < length_; ++i) edit_[i] = edit_[i + 1];
  --length_;
  --caret_;
  Show();
  return true;
}

UINTN CTextArea::CaretLine() const {
  const TextLayout &layout = label_->Layout();
  for (UINTN line = 0; line < layout.LineCount; ++line)
    if (layout.Lines[line].End >= caret_) return line;
  return layout.LineCount;
}

bool CTextArea::MoveByLine(bool up) {
  const TextLayout &layout = label_->Layout();
  const UINTN line = CaretLine();
  if (line >= layout.LineCount || layout.Paint == nullptr || !layout.Text) return true;
  if (up ? line == 0 : line + 1 >= layout.LineCount) return true;
  const CHAR16 *text = layout.Text.get();
  const INT32 x = MeasureTextWidth(text + layout.Lines[line].Start, text + caret_, *layout.Paint);
  caret_ = static_cast<UINT16>(
      TextLayoutHitTestLine(layout, static_cast<UINT32>(HitKind::CharacterReached), up ? line - 1 : line + 1, x));
  Show();
  return true;
}

bool CTextArea::OnKey(UINT32 action) {
  if (Is(action, KeyAction::Tab)) return false;
  if (!edit_) return CWidget::OnKey(action);
  Ref<CView> keep(GetView());
  if (Is(action, KeyAction::Left)) {
    if (length_ > 0 && caret_ > 0) --caret_;
  } else if (Is(action, KeyAction::Right)) {
    if (caret_ < length_) ++caret_;
  } else if (Is(action, KeyAction::Up) || Is(action, KeyAction::Down)) {
    return MoveByLine(Is(action, KeyAction::Up));
  } else if (Is(action, KeyAction::Backspace)) {
    return Backspace();
  } else if (Is(action, KeyAction::Enter)) {
    return Insert(u'\n');
  } else if (GetKeyScanCode() != 0) {
    // Other keys with a scan code change nothing.
  } else {
    return Insert(GetKeyChar());
  }
  Show();
  return true;
}

void CTextArea::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  const TextLayout &layout = label_->Layout();
  if (edit_ && length_ > 0) {
    caret_ = length_;
    for (UINTN line = 0; line < layout.LineCount; ++line) {
      const INT32 bottom = layout.Lines[line].Baseline;
      if (bottom >= y - kClickSlackY) {
        caret_ = static_cast<UINT16>(TextLayoutNearestCaret(layout, line, x - kClickSlackX));
        break;
      }
    }
    label_->caretIndex = caret_;
    label_->GetView()->MarkDirty();
  }
  SetPointerMode(PointerModeKind::Text);
  UpdateVisuals();
}

void CTextArea::OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  if (!InputPanelActive()) RestorePointerMode();
}

void CTextArea::OnFocus() {
  CWidget::OnFocus();
  label_->caretShown = true;
  label_->GetView()->MarkDirty();
  UpdateVisuals();
}

void CTextArea::OnBlur() {
  Ref<CView> keep(GetView());
  CWidget::OnBlur();
  if (edit_ && length_ > 0) {
    auto *copy =
        static_cast<CHAR16 *>(AllocateCopyPool((static_cast<UINTN>(length_) + 1) * sizeof(CHAR16), edit_.get()));
    if (copy != nullptr) {
      copy[length_] = 0;
      CControl::SetText(copy);
    }
  }
  label_->caretShown = false;
  label_->GetView()->MarkDirty();
  UpdateVisuals();
  RestorePointerMode();
}

void CTextArea::OnWidthChanged() {
  CPanel::OnWidthChanged();
  CView *labelView = label_->GetView();
  if (!labelView->GetAutoWidth() && !labelView->GetAutoSize()) labelView->SetWidth(contentView_->GetWidth());
}

void CTextArea::OnHeightChanged() {
  CPanel::OnHeightChanged();
  CView *labelView = label_->GetView();
  if (!labelView->GetAutoHeight() && !labelView->GetAutoSize()) labelView->SetHeight(contentView_->GetHeight());
}

void CTextArea::UpdateVisuals() {
  CView *view = GetView();
  if (view == nullptr) return;
  UINT32 background = backgroundColor;
  UINT32 text = textColor;
  bool normal = false;
  if (state_ == ControlState::Greyed) {
    background = greyedBackgroundColor;
    text = greyedTextColor;
  } else if (focus_) {
    background = focusBackgroundColor;
    text = focusTextColor;
  } else {
    normal = true;
  }
  if ((background != 0 || normal) && background != view->GetBackgroundColor()) view->SetBackgroundColor(background);
  if (text != 0 && text != label_->GetView()->GetForegroundColor()) label_->GetView()->SetForegroundColor(text);
}
