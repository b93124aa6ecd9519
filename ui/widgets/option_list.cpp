#include "ui/widgets/option_list.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "resources/theme/theme.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/linear_layout.h"
#include "ui/widgets/list_container.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/option_text.h"
#include "ui/widgets/scroll_controller.h"
#include "ui/widgets/widget_property.h"

namespace {
// The panel's corner inset: the clip view keeps it free at top and bottom.
constexpr INT32 kPanelInset = 3;
// Rows start this far from the list's left edge and are as much narrower.
constexpr INT32 kRowIndent = 10;
// The clip view and the list view stay clear of the border.
constexpr INT32 kClipMargin = 4;
constexpr INT32 kClipOffset = 1;
// Room for the border around the rows.
constexpr INT32 kFrameExtra = 8;
constexpr UINT32 kListBorderColour = theme::Divider;
constexpr UINT32 kListFillColour = theme::Card;
constexpr UINT32 kOneOfFormat = 106;
constexpr UINT32 kTextFormat = 105;

CHAR16 *CopyText(const CHAR16 *text, UINTN length) {
  auto *copy = static_cast<CHAR16 *>(AllocateZeroPool((length + 1) * sizeof(CHAR16)));
  if (copy != nullptr && length != 0) CopyMem(copy, text, length * sizeof(CHAR16));
  return copy;
}

UINT32 FirstSet(UINT32 preferred, UINT32 fallback) { return preferred != 0 ? preferred : fallback; }
}  // namespace

COptionList::COptionList(CView *parentView) : CWidget(parentView) {
  scroller_ = new CScrollController(contentView_, ScrollMode::Vertical);
  scroller_->Release();
  listView_ = new CView(scroller_->GetClipView());
  scroller_->SetContentView(listView_);
  listView_->SetAutoHeight(true);
  auto *layout = new CLinearLayout(LinearOrientation::Vertical, 0, 0);
  listView_->SetLayout(layout);
  layout->Release();

  CView *view = GetView();
  view->SetFill(true);
  view->SetBorder(true);
  view->SetShadow(true);
  SetBorderColor(kListBorderColour);
  SetFillColor(kListFillColour);
  borderColors[static_cast<int>(VisualState::Normal)] = kListBorderColour;
  FillInEveryState(kListFillColour);
}

// The panel keeps one fill whatever its state: the focus shows in its
// frame and in the highlighted row, never as another shade round the rows.
void COptionList::FillInEveryState(UINT32 colour) {
  for (VisualState state : {VisualState::Normal, VisualState::Focus, VisualState::Hover, VisualState::HoverFocus})
    fillColors[static_cast<int>(state)] = colour;
}

COptionList::~COptionList() { FreePoolAndNull(rows_); }

const OptionListPayload *COptionList::OptionPayload() const {
  if (GetNodePayloadKind(payload_) != NodePayloadKind::OptionList) return nullptr;
  const auto *options = static_cast<const OptionListPayload *>(payload_);
  return options->Entries != nullptr ? options : nullptr;
}

void COptionList::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  if (const PropertyRecord *autoHeight = FindProperty(list, WidgetProperty::OptionListAutoHeight);
      autoHeight != nullptr && autoHeight->Length != 0) {
    listView_->SetAutoHeight(autoHeight->Value()[0] != 0);
  }
  if (auto close = FindPropertyU32(list, WidgetProperty::CloseOnOutsideClick)) closeOnOutsideClick_ = *close != 0;
  ApplyListColours(list);
  ReadColumns(list);
  if (fontGuid != nullptr) {
    rowFont = fontGuid;
    rowFontLength = fontGuidLength;
  }
}

void COptionList::ApplyListColours(const PropertyRecord *list) {
  struct {
    WidgetProperty Id;
    UINT32 *Field;
  } const listColours[] = {
      {WidgetProperty::ListTextColor, &textColor},
      {WidgetProperty::ListBackgroundColor, &backgroundColor},
      {WidgetProperty::ListFocusTextColor, &focusTextColor},
      {WidgetProperty::ListFocusBackgroundColor, &focusBackgroundColor},
      {WidgetProperty::ListHoverTextColor, &hoverTextColor},
      {WidgetProperty::ListHoverBackgroundColor, &hoverBackgroundColor},
  };
  for (const auto &colour : listColours) {
    if (auto value = FindPropertyU32(list, colour.Id)) *colour.Field = *value;
  }
  for (UINT32 i = 0; i < kRowColourCount; ++i) {
    const auto id = static_cast<WidgetProperty>(static_cast<UINT32>(WidgetProperty::RowColorFirst) + i);
    if (auto value = FindPropertyU32(list, id)) rowColours[i] = *value;
  }
  if (auto greyed = FindPropertyU32(list, WidgetProperty::GreyedTextColor)) greyedTextColor = *greyed;
  // The rows' background is the list's; the frame around them matches.
  if (auto background = FindPropertyU32(list, WidgetProperty::ListBackgroundColor)) {
    FillInEveryState(*background);
    SetFillColor(*background);
  }
}

void COptionList::ReadColumns(const PropertyRecord *list) {
  INT32 left = 0;
  UINTN count = 0;
  for (WidgetProperty id : {WidgetProperty::ListFirstColumnWidth, WidgetProperty::ListSecondColumnWidth,
                            WidgetProperty::ListThirdColumnWidth}) {
    const std::optional<UINT32> width = FindPropertyU32(list, id);
    if (!width) break;
    left += static_cast<INT32>(*width);
    columnStops[count++] = left;
  }
  if (count == 0) return;
  columnStopCount = count;
  for (UINT32 j = 0; j < rowCount_; ++j) rows_[j]->GetLabel()->SetTabStops({columnStops.data(), columnStopCount});
}

void COptionList::SetState(ControlState state) {
  CWidget::SetState(state);
  if (state == ControlState::Hidden) return;
  // The rows show the list's state; their highlight stays as it is.
  for (UINT32 j = 0; j < rowCount_; ++j) {
    rows_[j]->SetState(state);
    rows_[j]->UpdateVisuals();
  }
}

CListRow *COptionList::MakeRow() {
  auto *row = new CListRow(listView_, listView_->GetWidth() - kRowIndent);
  row->Release();
  ColourRow(row);
  if (textSize != 0) {
    row->textSize = textSize;
    row->GetLabel()->textSize = static_cast<INT32>(textSize);
  }
  row->GetLabel()->fontGuid =
      rowFont != nullptr && rowFontLength >= sizeof(EFI_GUID) ? reinterpret_cast<const EFI_GUID *>(rowFont) : nullptr;
  auto *delegate = new CActionDelegate(this);
  row->SetRowDelegate(delegate, 0);
  delegate->Release();
  return row;
}

void COptionList::ColourRow(CListRow *row) const {
  auto colour = [this](RowColour which) { return rowColours[static_cast<UINT32>(which)]; };
  row->textColor = FirstSet(colour(RowColour::Text), textColor);
  row->backgroundColor = FirstSet(colour(RowColour::Background), backgroundColor);
  row->focusTextColor = FirstSet(colour(RowColour::FocusText), focusTextColor);
  row->focusBackgroundColor = FirstSet(colour(RowColour::FocusBackground), focusBackgroundColor);
  row->hoverTextColor = FirstSet(colour(RowColour::HoverText), hoverTextColor);
  row->hoverBackgroundColor = FirstSet(colour(RowColour::HoverBackground), hoverBackgroundColor);
  row->hoverFocusTextColor = FirstSet(colour(RowColour::HoverFocusText), hoverFocusTextColor);
  row->hoverFocusBackgroundColor = FirstSet(colour(RowColour::HoverFocusBackground), hoverFocusBackgroundColor);
  if (greyedTextColor != 0) row->greyedTextColor = greyedTextColor;
}

void COptionList::ShowOption(CListRow *row, UINT32 index, const CHAR16 *text) {
  row->SetRowDelegate(row->GetRowDelegate(), index);
  row->SetFormat(kTextFormat);
  row->GetView()->SetWidth(listView_->GetWidth() - kRowIndent);
  row->GetLabel()->SetTabStops({columnStops.data(), columnStopCount});
  ColourPrefixText prefix;
  if (ParseColourPrefix(text, &prefix)) {
    row->textColor = prefix.TextColour;
    row->backgroundColor = prefix.BackgroundColour;
    row->SetText(CopyText(prefix.Visible, prefix.Length));
  } else {
    // Rows own their texts; the payload stays the list's.
    row->SetText(CopyText(text != nullptr ? text : u"", text != nullptr ? StrLen(text) : 0));
  }
  row->UpdateVisuals();
  row->GetView()->SetX(kRowIndent);
}

void COptionList::RemoveSurplusRows(UINT32 keep) {
  // Rows past the new options would report options that no longer exist.
  UINT32 index = 0;
  for (CView *child = listView_->GetFirstChild(); child != nullptr;) {
    CView *next = child->GetNextSibling();
    if (index++ >= keep) listView_->RemoveChild(child);
    child = next;
  }
}

void COptionList::SetPayload(void *payload) {
  CWidget::SetPayload(payload);
  const OptionListPayload *options = OptionPayload();
  if (options == nullptr) return;
  const UINT32 count = options->Count;
  cursor_.Reset(count, HasHiddenThirdOption(count, count == 3 ? options->Entries[2].Text : nullptr));
  const UINT32 shown = cursor_.RowCount();

  if (shown > rowCapacity_) {
    auto *grown = static_cast<CListRow **>(AllocateZeroPool(shown * sizeof(CListRow *)));
    if (grown == nullptr) return;
    FreePoolAndNull(rows_);
    rows_ = grown;
    rowCapacity_ = shown;
  }
  RemoveSurplusRows(shown);
  CView *existing = listView_->GetFirstChild();
  INT32 total = 0;
  for (UINT32 j = 0; j < shown; ++j) {
    CListRow *row = nullptr;
    if (existing != nullptr) {
      row = static_cast<CListRow *>(existing->GetController());
      existing = existing->GetNextSibling();
    } else {
      row = MakeRow();
    }
    rows_[j] = row;
    ShowOption(row, j, options->Entries[j].Text);
    if (j < cursor_.VisibleRows()) total += row->GetView()->GetHeight();
  }
  rowCount_ = shown;
  // The highlight shows on the row the cursor names.
  for (UINT32 j = 0; j < rowCount_; ++j) {
    if (rows_[j]->HasFocus() && j != cursor_.Highlighted()) rows_[j]->OnBlur();
  }
  if (HasFocus() && rowCount_ != 0) rows_[cursor_.Highlighted()]->OnFocus();
  if (listView_->GetAutoHeight() && total > 0) GetView()->SetHeight(total + kFrameExtra);
}

void COptionList::SetText(CHAR16 *data, UINTN extra) {
  CWidget::SetText(data, extra);
  if (format_ != kOneOfFormat || data == nullptr) return;
  INT16 chosen = 0;
  CopyMem(&chosen, data, sizeof(chosen));
  const UINT32 before = cursor_.Highlighted();
  // A value that names no row is ignored.
  if (!cursor_.Choose(chosen)) return;
  if (before < rowCount_ && before != cursor_.Highlighted()) rows_[before]->OnBlur();
  if (HasFocus() && rowCount_ != 0) rows_[cursor_.Highlighted()]->OnFocus();
}

void COptionList::OnFocus() {
  CWidget::OnFocus();
  if (rowCount_ != 0) rows_[cursor_.Highlighted()]->OnFocus();
}

void COptionList::OnBlur() {
  CWidget::OnBlur();
  if (rowCount_ != 0) rows_[cursor_.Highlighted()]->OnBlur();
}

void COptionList::OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (closeOnOutsideClick_) Notify(WidgetEvent::Cancel, nullptr, NotifyRule::Enabled);
}

void COptionList::OnAction(UINTN index) {
  INT32 chosen = static_cast<INT32>(index);
  Notify(WidgetEvent::Activate, &chosen, NotifyRule::Enabled);
}

void COptionList::MoveHighlight(UINT32 to) {
  if (to >= rowCount_) return;
  const UINT32 from = cursor_.Highlighted();
  if (from < rowCount_) rows_[from]->OnBlur();
  cursor_.Highlight(to);
  rows_[to]->OnFocus();
}

void COptionList::HighlightRow(UINT32 row) { MoveHighlight(row); }

void COptionList::ReturnHighlightToChosen() { MoveHighlight(cursor_.Chosen()); }

INT32 COptionList::RevealMargin() const { return static_cast<INT32>(static_cast<float>(kPanelInset) * gScaleY); }

bool COptionList::AboveViewport(UINT32 row) const {
  return rows_[row]->GetView()->GetAbsoluteY() < contentView_->GetAbsoluteY();
}

bool COptionList::BelowViewport(UINT32 row) const {
  const CView *view = rows_[row]->GetView();
  return view->GetAbsoluteY() + view->GetHeight() > contentView_->GetAbsoluteY() + contentView_->GetHeight();
}

void COptionList::RevealTop(UINT32 row) {
  if (!AboveViewport(row)) return;
  AnimateChildAlignment(this, listView_, rows_[row]->GetView(), contentView_, RevealMargin(),
                        static_cast<UINT32>(ScrollAxis::Y), static_cast<UINT32>(ScrollAlign::Start));
}

void COptionList::RevealRow(UINT32 row) {
  if (row >= rowCount_) return;
  RevealTop(row);
  RevealBottom(row);
}

void COptionList::RevealBottom(UINT32 row) {
  if (!BelowViewport(row)) return;
  AnimateChildAlignment(this, listView_, rows_[row]->GetView(), contentView_, RevealMargin(),
                        static_cast<UINT32>(ScrollAxis::Y), static_cast<UINT32>(ScrollAlign::End));
}

bool COptionList::Step(bool forward) {
  if (rowCount_ == 0) return true;
  const UINT32 from = cursor_.Highlighted();
  cursor_.StepChoice(forward);
  const UINT32 to = cursor_.Highlighted();
  rows_[from]->OnBlur();
  rows_[to]->OnFocus();
  // A list inside a combo box is kept disabled; the activation needs an
  // enabled view only for its own duration.
  CView *view = GetView();
  const bool wasEnabled = view->IsEnabled();
  view->SetEnabled(true);
  rows_[to]->Activate();
  view->SetEnabled(wasEnabled);
  return true;
}

bool COptionList::OnKey(UINT32 action) {
  // The owner may rebuild the page from inside an activation.
  Ref<CView> keep(GetView());
  UINT32 row = 0;
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Up:
      if (cursor_.Up(&row)) {
        MoveHighlight(row);
        RevealTop(row);
      }
      return true;
    case KeyAction::Down:
      if (cursor_.Down(&row)) {
        MoveHighlight(row);
        RevealBottom(row);
      }
      return true;
    case KeyAction::PageUp:
      if (rowCount_ != 0 && cursor_.PageUp([this](UINT32 r) { return AboveViewport(r); }, &row)) {
        MoveHighlight(row);
        RevealTop(row);
      }
      return true;
    case KeyAction::PageDown:
      if (rowCount_ != 0 && cursor_.PageDown([this](UINT32 r) { return BelowViewport(r); }, &row)) {
        MoveHighlight(row);
        RevealBottom(row);
      }
      return true;
    case KeyAction::Tab:
      return CControl::OnKey(action);
    case KeyAction::Enter:
      if (rowCount_ != 0) rows_[cursor_.Highlighted()]->Activate();
      return true;
    case KeyAction::Plus:
      return Step(true);
    case KeyAction::Minus:
      return Step(false);
    case KeyAction::Esc:
      Notify(WidgetEvent::Cancel, nullptr, NotifyRule::Enabled);
      // The highlight and its index both go back to the chosen row, so
      // Enter afterwards chooses what is shown.
      if (rowCount_ != 0) ReturnHighlightToChosen();
      return true;
    case KeyAction::Home:
      if (cursor_.First(&row)) {
        MoveHighlight(row);
        RevealTop(row);
      }
      return true;
    case KeyAction::End:
      if (cursor_.Last(&row)) {
        MoveHighlight(row);
        RevealBottom(row);
      }
      return true;
    default:
      return false;
  }
}

void COptionList::OnWidthChanged() {
  CView *clip = scroller_->GetClipView();
  contentView_->SetWidth(GetView()->GetWidth() - 2 * contentInsetX_);
  if (!listView_->GetAutoWidth()) listView_->SetWidth(contentView_->GetWidth() - kClipMargin);
  clip->SetWidth(contentView_->GetWidth() - kClipMargin);
  for (UINT32 j = 0; j < rowCount_; ++j) rows_[j]->GetView()->SetWidth(listView_->GetWidth() - kRowIndent);
}

void COptionList::OnHeightChanged() {
  CView *clip = scroller_->GetClipView();
  contentView_->SetHeight(GetView()->GetHeight() - 2 * contentInsetY_);
  if (!listView_->GetAutoHeight()) listView_->SetHeight(contentView_->GetHeight());
  clip->SetHeight(contentView_->GetHeight() - 2 * kPanelInset);
}

void COptionList::OnXChanged() {
  scroller_->GetClipView()->SetX(contentView_->GetX() + kClipOffset);
  listView_->SetX(contentView_->GetX() + kClipOffset);
}

void COptionList::OnYChanged() {
  listView_->SetY(contentView_->GetY());
  scroller_->GetClipView()->SetY(contentView_->GetY() + kPanelInset);
}
