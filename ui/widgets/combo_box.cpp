/*
 * Builds a drop-down field from a label, a button and an option list, and keeps the three in step.
 * The list owns the value and the options; the combo keeps bare pointers to both and derives the
 * label's text from them. Clicks, Enter and the button lead to Open or Close, and the list reports
 * back through OnListEvent. SetPayload has to come before SetText, which looks the value up in the
 * payload. ApplyProperties saves the text colours that SetText may replace and later put back.
 */
#include "ui/widgets/combo_box.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "resources/theme/theme.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/option_list.h"
#include "ui/widgets/option_text.h"
#include "ui/widgets/page_container.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/widget_property.h"

namespace {
constexpr float kLabelTextSize = 20.0f;
constexpr INT32 kLabelWidth = 300;
constexpr UINT32 kLabelColour = theme::Text;
constexpr UINT32 kBorderColour = theme::Divider;
constexpr UINT32 kOneOfFormat = 106;
constexpr UINT32 kTextFormat = 105;
constexpr CHAR16 kDropArrow[] = u"\u25BC";
constexpr INT32 kDropArrowSize = 12;
// The list opens this far (at 768 lines) below the control, or further
// above it when it opens upwards.
constexpr float kGapBelow = 2.0f;
constexpr float kGapAbove = 6.0f;
constexpr UINT32 kMaxListRows = 10;
constexpr UINT32 kRelinkCommand = 3;
constexpr UINT32 kContentChangedCommand = 0x10009;
// Markup options come as the third of exactly three.
constexpr UINT32 kMarkupOptionCount = 3;

// The extra zeroed character ends the copy, so the source need not be terminated at length. A
// length of 0 gives an empty string, and null means the allocation failed. The caller owns the
// result.
CHAR16 *CopyText(const CHAR16 *text, UINTN length) {
  auto *copy = static_cast<CHAR16 *>(AllocateZeroPool((length + 1) * sizeof(CHAR16)));
  if (copy != nullptr && length != 0) CopyMem(copy, text, length * sizeof(CHAR16));
  return copy;
}

// The search begins with the view passed in, so callers pass a parent to leave their own view out.
// The result is null when no view up to the root has a controller.
CView *FirstControlledAncestor(CView *from) {
  for (CView *view = from; view != nullptr; view = view->GetParent()) {
    if (view->GetController() != nullptr) return view;
  }
  return nullptr;
}

// Null stands for a payload of another kind as well as for one without entries, so a caller with a
// result needs to check only Count before it indexes Entries.
const OptionListPayload *OptionsOf(const void *payload) {
  if (GetNodePayloadKind(payload) != NodePayloadKind::OptionList) return nullptr;
  const auto *options = static_cast<const OptionListPayload *>(payload);
  return options->Entries != nullptr ? options : nullptr;
}
}  // namespace

CComboBox::CComboBox(CView *parentView) : CWidget(parentView) {
  CView *view = GetView();
  contentView_->SetClipChildren(false);
  SetBorderColor(kBorderColour);
  borderColors[static_cast<int>(VisualState::Normal)] = kBorderColour;
  view->SetShadow(true);

  label_ = new CTextLabel(contentView_);
  // The children are used after their first reference is released, so the view tree has to keep
  // them alive; the members are bare pointers.
  label_->Release();
  label_->textSize = static_cast<INT32>(kLabelTextSize * gScaleY);
  label_->vAlign = LabelVAlign::Centre;
  label_->multiLine = false;
  label_->wordWrap = false;
  CView *labelView = label_->GetView();
  labelView->SetAutoHeight(true);
  labelView->SetWidth(kLabelWidth);
  labelView->SetForegroundColor(kLabelColour);

  dropButton_ = new CTextButton(contentView_);
  dropButton_->Release();
  dropButton_->SetContext(this);
  dropButton_->SetCallback(&CComboBox::OnButtonEvent);

  // The list hangs under the combo's own view and not under the content view, so its position
  // counts from the combo's top left corner and a Y equal to the combo's height lies just below
  // it.
  list_ = new COptionList(view);
  list_->Release();
  list_->SetContext(this);
  list_->SetCallback(&CComboBox::OnListEvent);
  CView *listView = list_->GetView();
  // This is the closed state that Close also sets up. The height stays 0 until ApplyProperties
  // counts the options.
  listView->SendToBack();
  listView->SetVisible(false);
  listView->SetEnabled(false);
  listView->SetAcceptsInput(false);
  listView->SetHeight(0);

  view->SetFill(true);
  view->SetBorder(true);
}

CComboBox::~CComboBox() {
  // The label's text is the combo's own copy, so it is freed here.
  FreePoolAndNull(displayText_);
  // The list owns the value data and the payload.
  text_ = nullptr;
  // Both pointers are cleared before the base destructors run, so those find nothing here that
  // belongs to the list.
  payload_ = nullptr;
}

CView *CComboBox::GetContentView() { return label_->GetView(); }

void CComboBox::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  CView *listView = list_->GetView();
  CView *buttonView = dropButton_->GetView();
  if (fontGuid != nullptr) {
    list_->rowFont = fontGuid;
    list_->rowFontLength = fontGuidLength;
  }
  if (textSize != 0) list_->textSize = textSize;
  if (const PropertyRecord *align = FindProperty(list, WidgetProperty::TextAlign); align && align->Length != 0)
    label_->vAlign = static_cast<LabelVAlign>(align->Value()[0]);
  if (auto height = FindPropertyU32(list, WidgetProperty::DropButtonHeight))
    buttonView->SetHeight(static_cast<INT32>(*height));
  if (auto width = FindPropertyU32(list, WidgetProperty::DropButtonWidth))
    buttonView->SetWidth(static_cast<INT32>(*width));
  // A record shorter than a GUID counts as no picture, since a whole GUID is read from its value;
  // the button then gets the arrow.
  if (const PropertyRecord *image = FindProperty(list, WidgetProperty::NormalImageFile);
      image && image->Length >= sizeof(EFI_GUID)) {
    SetItemPrimaryData(dropButton_, sizeof(EFI_GUID), image->Value().data(), 0);
  } else {
    // Without a picture the button shows an arrow in the combo's colours.
    dropButton_->textColor = textColor;
    dropButton_->focusTextColor = focusTextColor;
    dropButton_->hoverTextColor = hoverTextColor;
    dropButton_->greyedTextColor = greyedTextColor;
    CTextLabel *arrow = dropButton_->GetLabel();
    arrow->hAlign = LabelHAlign::Centre;
    arrow->vAlign = LabelVAlign::Centre;
    arrow->textSize = kDropArrowSize;
    // The button's own width and height records were applied above, so the arrow is centred in the
    // final size.
    arrow->GetView()->SetWidth(buttonView->GetWidth());
    arrow->GetView()->SetHeight(buttonView->GetHeight());
    dropButton_->SetFormat(kTextFormat);
    dropButton_->SetText(CopyText(kDropArrow, 1));
  }
  if (const PropertyRecord *image = FindProperty(list, WidgetProperty::FocusImageFile);
      image && image->Length >= sizeof(EFI_GUID))
    dropButton_->SetFocusImage(sizeof(EFI_GUID), image->Value().data(), 0);
  if (const PropertyRecord *image = FindProperty(list, WidgetProperty::HoverImageFile);
      image && image->Length >= sizeof(EFI_GUID))
    dropButton_->SetHoverImage(sizeof(EFI_GUID), image->Value().data(), 0);
  if (auto x = FindPropertyU32(list, WidgetProperty::WrapMargin)) label_->GetView()->SetX(static_cast<INT32>(*x));
  if (auto margin = FindPropertyU32(list, WidgetProperty::LabelWrapMargin))
    label_->widthAdjust = static_cast<INT32>(*margin);
  if (const PropertyRecord *enable = FindProperty(list, WidgetProperty::InnerEnable);
      enable && enable->Length != 0 && PropertyU32(*enable) != 0) {
    buttonView->SetEnabled(enable->Value()[0] != 0);
    listView->SetEnabled(enable->Value()[0] != 0);
  }
  if (auto upwards = FindPropertyU32(list, WidgetProperty::DropButtonBehaviour)) openUpwardsAllowed_ = *upwards != 0;
  // The combo's colours go in first so that the list's own colour records, applied next, can
  // replace them.
  InheritListColours();
  list_->ApplyListColours(list);

  if (fontGuid != nullptr && fontGuidLength >= sizeof(EFI_GUID))
    label_->fontGuid = reinterpret_cast<const EFI_GUID *>(fontGuid);
  else
    label_->fontGuid = nullptr;
  // Without a size record the label keeps the scaled default from the constructor, whatever
  // textSize holds.
  if (FindProperty(list, WidgetProperty::TextSize) != nullptr) label_->textSize = static_cast<INT32>(textSize);
  if (auto background = FindPropertyU32(list, WidgetProperty::BackgroundColor))
    label_->GetView()->SetBackgroundColor(*background);
  Arrange();
  const OptionListPayload *options = OptionsOf(payload_);
  const UINT32 rows = options == nullptr ? 0 : (options->Count < kMaxListRows ? options->Count : kMaxListRows);
  // Ten rows are the limit: at a label height of 24, 3 options give 72 and 25 options give 240.
  // Without options the height is 0.
  listView->SetHeight(label_->GetView()->GetHeight() * static_cast<INT32>(rows));
  // Saved after the records are applied, so that SetText can return to the page's colours once a
  // text-only option has replaced them.
  savedTextColour_ = textColor;
  savedFocusTextColour_ = focusTextColor;
  savedGreyedTextColour_ = greyedTextColor;
  savedHoverTextColour_ = hoverTextColor;
}

void CComboBox::InheritListColours() {
  // A page that gives the list no colours of its own (1010-1023) gets the
  // combo's texts, so the list reads like the field it drops from.
  list_->textColor = textColor;
  // A colour of 0 means none is set, so the focused row falls back to the plain text colour.
  list_->focusTextColor = focusTextColor != 0 ? focusTextColor : textColor;
  list_->hoverTextColor = hoverTextColor;
  list_->hoverFocusTextColor = hoverFocusTextColor;
  list_->greyedTextColor = greyedTextColor;
  // The list covers what lies under it, so its panel is opaque: the
  // combo's own colours when they are, else the theme's card.
  auto opaque = [](UINT32 colour) { return (colour >> 24) == 0xFF; };
  // Only a top byte of 0xFF passes: 0xFF202020 is kept, while 0x80202020 gives way to the
  // fallback.
  auto pick = [&](UINT32 colour, UINT32 fallback) { return opaque(colour) ? colour : fallback; };
  const UINT32 fill = pick(fillColors[static_cast<int>(VisualState::Normal)], theme::Card);
  list_->backgroundColor = fill;
  list_->FillInEveryState(fill);
  list_->SetFillColor(fill);
  list_->focusBackgroundColor = pick(fillColors[static_cast<int>(VisualState::Focus)], theme::FocusedRow);
  // A focused row filled like the panel would not stand out, so the theme's colour takes over.
  if (list_->focusBackgroundColor == fill) list_->focusBackgroundColor = theme::FocusedRow;
  list_->hoverBackgroundColor = pick(fillColors[static_cast<int>(VisualState::Hover)], theme::HoverFill);
  const UINT32 border = pick(borderColors[static_cast<int>(VisualState::Normal)], theme::Divider);
  list_->borderColors[static_cast<int>(VisualState::Normal)] = border;
  list_->SetBorderColor(border);
}

void CComboBox::Arrange() {
  CView *view = GetView();
  CView *buttonView = dropButton_->GetView();
  const INT32 h = view->GetHMargin();
  const INT32 v = view->GetVMargin();
  const INT32 buttonWidth = buttonView->GetWidth();
  CView *labelView = label_->GetView();
  // Width 300, a margin of 5 and a button of 20 leave the label 300 - 30 - 20 = 250; the button
  // then starts at 300 - 15 - 20 = 265.
  labelView->SetWidth(view->GetWidth() - 6 * h - buttonWidth);
  // The label sizes its height to the text; it sits in the middle.
  if (labelView->GetAutoHeight()) labelView->SetY((contentView_->GetHeight() - labelView->GetHeight()) / 2);
  buttonView->SetX(view->GetWidth() - 3 * h - buttonWidth);
  buttonView->SetY((view->GetHeight() - buttonView->GetHeight()) / 2 - v);
  CView *listView = list_->GetView();
  // Open may have put the list above the control, so an open list keeps its place and only its
  // width follows.
  if (!open_) {
    listView->SetX(0);
    listView->SetY(static_cast<INT32>(static_cast<float>(view->GetHeight()) + kGapBelow * gScaleY));
  }
  listView->SetWidth(view->GetWidth());
}

void CComboBox::SetFormat(UINT32 code) {
  CWidget::SetFormat(code);
  list_->SetFormat(code);
}

void CComboBox::SetPayload(void *payload) {
  // The list owns the payload; the combo only reads it.
  payload_ = payload;
  // The kind goes to the list before the payload it describes.
  list_->SetPayloadKind(payloadKind_);
  list_->SetPayload(payload);
}

void CComboBox::SetText(CHAR16 *data, UINTN extra) {
  // The list owns the value data; the combo only reads it.
  text_ = data;
  list_->SetText(data, extra);
  INT16 index = 0;
  // Only the one-of format carries an index in its data; with other formats index 0 picks the
  // first option. Copying the bytes makes no demand on the alignment of data.
  if (format_ == kOneOfFormat && data != nullptr) CopyMem(&index, data, sizeof(index));
  const OptionListPayload *options = OptionsOf(payload_);
  // With 3 options the indexes 0 to 2 pass; -1 or 3 ends here and the label keeps its text.
  if (options == nullptr || index < 0 || static_cast<UINT32>(index) >= options->Count) return;
  const CHAR16 *chosen = options->Entries[index].Text;
  if (chosen == nullptr) return;

  // The label does not copy its text: it lets go of the old one first.
  label_->SetText(nullptr);
  FreePoolAndNull(displayText_);
  // A title is shown in place of the option's text, whichever option is chosen.
  const CHAR16 *shown = options->Title != nullptr ? options->Title : chosen;
  displayText_ = CopyText(shown, StrLen(shown));

  MarkupText markup;
  CView *view = GetView();
  // The third entry is parsed whichever option is chosen, so the index plays no part in this
  // branch.
  if (format_ == kOneOfFormat && options->Count == kMarkupOptionCount &&
      ParseMarkupOption(options->Entries[2].Text, &markup)) {
    if (markup.Kind == MarkupKind::TextOnly) {
      // The flag outlasts this call: SetState reads it to keep the border, shadow and button away.
      markupMode_ = true;
      // The label was given null above, so the text can be replaced without leaving the label a
      // stale pointer.
      FreePoolAndNull(displayText_);
      displayText_ = CopyText(markup.Text, markup.Length);
      textColor = markup.Colour;
      focusTextColor = markup.Colour;
      hoverTextColor = markup.Colour;
      view->SetShadow(false);
      view->SetBorder(false);
      dropButton_->GetView()->SetVisible(false);
    } else {
      markupMode_ = false;
      // An earlier text-only option may have overwritten the colours, so the saved ones come back.
      textColor = savedTextColour_;
      focusTextColor = savedFocusTextColour_;
      greyedTextColor = savedGreyedTextColour_;
      hoverTextColor = savedHoverTextColour_;
      view->SetShadow(true);
      view->SetBorder(true);
      dropButton_->GetView()->SetVisible(true);
    }
  } else if (ColourPrefixText prefix; ParseColourPrefix(chosen, &prefix)) {
    // A title is left as it is; the option then contributes only its colours.
    if (options->Title == nullptr) {
      FreePoolAndNull(displayText_);
      displayText_ = CopyText(prefix.Visible, prefix.Length);
    }
    textColor = focusTextColor = hoverTextColor = hoverFocusTextColor = prefix.TextColour;
    fillColors[static_cast<int>(VisualState::Normal)] = prefix.BackgroundColour;
    fillColors[static_cast<int>(VisualState::Focus)] = prefix.BackgroundColour;
    fillColors[static_cast<int>(VisualState::HoverFocus)] = prefix.BackgroundColour;
  }
  // After a failed copy or an empty text the label stays without text, as set above.
  if (displayText_ != nullptr && displayText_[0] != 0) label_->SetText(displayText_);
  // The label's height follows its text, so it has to be centred again.
  Arrange();
  UpdateVisuals();
}

void CComboBox::SetState(ControlState state) {
  CControl::SetState(state);
  CView *view = GetView();
  CView *listView = list_->GetView();
  if (state == ControlState::Hidden) {
    view->SetVisible(false);
    listView->SetVisible(false);
    listView->SendToBack();
    listView->SetEnabled(false);
    return;
  }
  view->SetVisible(true);
  view->BringToFront();
  listView->SetEnabled(true);
  UpdateVisuals();
  // A text-only option keeps its bare look in every state but Hidden, so the button is hidden
  // while the combo itself is visible.
  if (markupMode_) {
    view->SetShadow(false);
    view->SetBorder(false);
    dropButton_->SetState(ControlState::Hidden);
  } else {
    dropButton_->SetState(state);
    view->SetShadow(true);
    view->SetBorder(true);
  }
}

void CComboBox::Open() {
  CView *view = GetView();
  CView *listView = list_->GetView();
  listView->SetX(0);
  // The place below is set anew each time, because the last opening may have left the list above
  // the control.
  listView->SetY(static_cast<INT32>(static_cast<float>(view->GetHeight()) + kGapBelow * gScaleY));
  listView->SetVisible(true);
  listView->BringToFront();
  // An empty list has no chosen row to highlight or, further down, to reveal.
  if (list_->RowCount() != 0) list_->HighlightRow(list_->Cursor().Chosen());
  listView->SetEnabled(true);
  listView->SetAcceptsInput(true);
  // The list draws over the neighbours: its ancestors come to the front.
  CView *above = FirstControlledAncestor(view->GetParent());
  if (above != nullptr) above->BringToFront();
  view->BringToFront();
  // The page is taken to be the second ancestor with a controller; its bottom edge is the limit
  // for the list.
  CView *page = above != nullptr ? FirstControlledAncestor(above->GetParent()) : nullptr;
  if (openUpwardsAllowed_ && page != nullptr) {
    // Measured in absolute coordinates: a control at 600 with height 40 and a list of 200 end at
    // 600 + 40 + 2 + 200 = 842 at scale 1. If the page ends at 768, the list goes to -200 - 6 =
    // -206 from the control's top.
    const float bottom = static_cast<float>(view->GetHeight() + view->GetAbsoluteY()) + kGapBelow * gScaleY +
                         static_cast<float>(listView->GetHeight());
    // The list is the combo's child: upwards means above the combo's top.
    if (bottom > static_cast<float>(page->GetHeight() + page->GetAbsoluteY()))
      listView->SetY(static_cast<INT32>(-static_cast<float>(listView->GetHeight()) - kGapAbove * gScaleY));
  }
  // The row is revealed once the list has its final place.
  if (list_->RowCount() != 0) list_->RevealRow(list_->Cursor().Chosen());
  open_ = true;
  // This stays false for as long as the list is open, and Close sets it again, so a path that ends
  // an opening has to go through Close.
  gPageTransitionDone = false;
}

void CComboBox::Close() {
  // Cleared before the relinking below, so that an Arrange caused by it puts the list back under
  // the control.
  open_ = false;
  CView *view = GetView();
  CView *listView = list_->GetView();
  listView->SetVisible(false);
  listView->SendToBack();
  listView->SetEnabled(false);
  listView->SetAcceptsInput(false);
  if (CView *parent = view->GetParent(); parent != nullptr && parent->GetLayout() != nullptr)
    parent->GetLayout()->Link(parent);
  if (CView *ancestor = FirstControlledAncestor(view->GetParent()); ancestor != nullptr) {
    ancestor->SendCommand(kRelinkCommand);
    ancestor->SendCommand(kContentChangedCommand);
  }
  gPageTransitionDone = true;
}

void CComboBox::OnButtonEvent(void *context, void *event, void *value) {
  auto *combo = static_cast<CComboBox *>(context);
  if (static_cast<WidgetEventRecord *>(event)->Code != WidgetEvent::Activate) return;
  if (combo->open_) {
    combo->Close();
    return;
  }
  // Focus is taken before the list opens, because OnBlur closes an open list.
  GetEventLoop()->BroadcastSetFocus(combo->GetView());
  combo->Open();
}

void CComboBox::OnListEvent(void *context, void *event, void *value) {
  auto *combo = static_cast<CComboBox *>(context);
  const WidgetEvent code = static_cast<WidgetEventRecord *>(event)->Code;
  if (code == WidgetEvent::Activate) {
    // The reference keeps the view alive should closing or the callback take the combo off its
    // page.
    Ref<CView> keep(combo->GetView());
    // Closing comes first, so the callback finds the list shut and the layout linked again.
    combo->Close();
    combo->Notify(WidgetEvent::Activate, value, NotifyRule::CallbackOnly);
  } else if (code == WidgetEvent::Cancel && combo->open_) {
    combo->Close();
  }
}

void CComboBox::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  UpdateVisuals();
  if (open_) {
    Close();
  } else {
    Open();
  }
}

void CComboBox::OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  // The drop button toggles the list through its own event. Closing here too would let that event
  // find the list closed and open it again.
  if (IsInactive() || target == nullptr || target == dropButton_->GetView()) return;
  // Rows are children of the list's inner view, so a target with that parent is a row and leaves
  // the list open.
  if (target->GetParent() != list_->GetListView() && open_) Close();
}

void CComboBox::OnBlur() {
  CControl::OnBlur();
  if (open_) Close();
  UpdateVisuals();
}

bool CComboBox::OnKey(UINT32 action) {
  // A key passed to the list can come back through OnListEvent and its callback, so the view is
  // held until this returns.
  Ref<CView> keep(GetView());
  const auto key = static_cast<KeyAction>(action);
  if (!open_) {
    if (key == KeyAction::Enter) {
      Open();
      return true;
    }
    // These two keys go to the list even while it is closed; the remaining ones take the control's
    // usual path.
    if (key == KeyAction::Plus || key == KeyAction::Minus) return list_->OnKey(action);
    return CControl::OnKey(action);
  }
  // Both keys close the list without a notification, so no choice is reported.
  if (key == KeyAction::Left || key == KeyAction::Right) {
    Close();
    return true;
  }
  return list_->OnKey(action);
}

void CComboBox::OnWidthChanged() {
  // The inset comes off on both sides: width 300 with an inset of 4 leaves 292.
  contentView_->SetWidth(GetView()->GetWidth() - 2 * contentInsetX_);
  Arrange();
}

void CComboBox::OnHeightChanged() {
  contentView_->SetHeight(GetView()->GetHeight() - 2 * contentInsetY_);
  // A label that sizes itself is only centred again by Arrange; one with a fixed height has to
  // fill the content view.
  if (!label_->GetView()->GetAutoHeight()) label_->GetView()->SetHeight(contentView_->GetHeight());
  Arrange();
}

void CComboBox::SetLabelColour(UINT32 colour) {
  CView *labelView = label_->GetView();
  // A colour of 0 means none is set and leaves the label as it is.
  if (colour == 0 || labelView->GetForegroundColor() == colour) return;
  labelView->SetForegroundColor(colour);
  labelView->MarkDirty();
}

void CComboBox::SetPanelColours(UINT32 border, UINT32 fill) {
  // Border and fill are tested separately, so a 0 for one does not hold back the other.
  if (border != 0 && GetBorderColor() != border) SetBorderColor(border);
  if (fill != 0 && GetFillColor() != fill) SetFillColor(fill);
  GetView()->MarkDirty();
}

void CComboBox::UpdateVisuals() {
  auto border = [this](VisualState s) { return borderColors[static_cast<int>(s)]; };
  auto fill = [this](VisualState s) { return fillColors[static_cast<int>(s)]; };
  // The first match wins, in the order greyed, hover, focus, normal. A state whose text colour is
  // 0 is passed over together with its border and fill: a hovered combo with a hover fill but no
  // hover text colour shows its focused or normal look.
  if (state_ == ControlState::Greyed && greyedTextColor != 0) {
    SetLabelColour(greyedTextColor);
    SetPanelColours(border(VisualState::Greyed), fill(VisualState::Greyed));
  } else if (hover_ && hoverTextColor != 0) {
    // Hover with focus falls back to the hover text colour when it has none of its own, while
    // border and fill still come from the HoverFocus slot.
    SetLabelColour(focus_ && hoverFocusTextColor != 0 ? hoverFocusTextColor : hoverTextColor);
    SetPanelColours(border(focus_ ? VisualState::HoverFocus : VisualState::Hover),
                    fill(focus_ ? VisualState::HoverFocus : VisualState::Hover));
  } else if (focus_ && focusTextColor != 0) {
    SetLabelColour(focusTextColor);
    SetPanelColours(border(VisualState::Focus), fill(VisualState::Focus));
  } else {
    SetLabelColour(textColor);
    SetPanelColours(border(VisualState::Normal), fill(VisualState::Normal));
  }
}
