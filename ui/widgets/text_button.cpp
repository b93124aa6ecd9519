/*
 * Builds a text button and a picture button from plain views and repaints them as their state
 * changes. In CTextButton, ApplyProperties takes in the settings, SetText fits label, icon and
 * button to a new text, and the focus, hover and selection handlers lead to UpdateVisuals, which
 * picks colours and pictures for the state. Activate goes through the action delegate, and
 * OnAction reports it to listeners. CImageButton follows the same path but swaps image ids on two
 * stacked views.
 */
#include "ui/widgets/text_button.h"

#include "platform/pool.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/value_display.h"
#include "ui/widgets/widget_property.h"

namespace {

constexpr float kDefaultTextSize = 20.0f;
constexpr UINT32 kDefaultTextColour = 0xFF404040;
// Space between icon and text, and the room a label grows by.
constexpr INT32 kIconGap = 5;
constexpr INT32 kIconEdge = 2;
// Covers what PlaceIcon puts around icon and label. With a 20 pixel icon and a 60 pixel label the
// button is 89 wide: an icon on the left runs from 2 to 22 and the text from 25 to 85, which
// leaves 4 pixels on the right.
constexpr INT32 kIconRowExtra = 9;
constexpr INT32 kLabelGrowth = 4;
// A label that keeps its width (label sizing) wraps inside this much space
// on either side.
constexpr INT32 kWrapInset = 8;
// A selected button's background is the focus colour, faint.
constexpr UINT32 kSelectedAlpha = 0x14;

// Background and icon pictures of CControl::images.
enum ImageIndex : int {
  NormalPicture = 0,
  FocusPicture = 1,
  HoverPicture = 3,
  HoverFocusPicture = 4,
  NormalIcon = 5,
  FocusIcon = 6,
  HoverIcon = 7,
  HoverFocusIcon = 8,
  GreyedIcon = 9,
};

bool FirstByte(const PropertyRecord &record) { return record.Length != 0 && record.Value()[0] != 0; }

void SetBackground(CView *view, UINT32 colour) {
  if (view->GetBackgroundColor() == colour) return;
  view->SetBackgroundColor(colour);
  view->MarkDirty();
}

}  // namespace

CTextButton::CTextButton(CView *parentView) : CWidget(parentView) {
  iconView_ = new CView(contentView_);
  contentView_->OnChildAdded(iconView_);
  textView_ = new CView(contentView_);
  contentView_->OnChildAdded(textView_);
  label_ = new CTextLabel(textView_);
  label_->Release();
  label_->textSize = static_cast<INT32>(kDefaultTextSize * gScaleY);
  label_->vAlign = LabelVAlign::Centre;
  CView *labelView = label_->GetView();
  labelView->SetForegroundColor(kDefaultTextColour);
  labelView->SetAutoSize(true);
  labelView->SetAutoHeight(true);
  GetView()->SetEnabled(true);
  delegate_ = new CActionDelegate(this);
  savedTextAlpha_ = textView_->GetAlpha();
}

CTextButton::~CTextButton() {
  FreePoolAndNull(displayText_);
  if (delegate_ != nullptr) delegate_->Release();
}

// The base class runs first because the code after the loop reads fields it fills, such as the
// image files, font and text size. Records are taken in list order, so the later of two with the
// same id wins.
void CTextButton::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  CView *labelView = label_->GetView();
  bool labelBackgroundGiven = false;
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    const INT32 value = static_cast<INT32>(PropertyU32(*record));
    switch (record->Id) {
      case static_cast<UINT32>(WidgetProperty::TextAlign):
        if (record->Length == 0) break;
        // One byte is cast to two enums, so ViewAlign and LabelHAlign must number their horizontal
        // values alike.
        labelView->SetHAlign(static_cast<ViewAlign>(record->Value()[0]));
        // The lines of a wrapped label line up the same way.
        label_->hAlign = static_cast<LabelHAlign>(record->Value()[0]);
        break;
      case static_cast<UINT32>(WidgetProperty::SecondAlign):
        if (record->Length != 0) labelView->SetVAlign(static_cast<ViewAlign>(record->Value()[0]));
        break;
      case static_cast<UINT32>(WidgetProperty::AutoHeight):  // the text view grows with the label
        labelView->SetAutoSize(false);
        textView_->SetAutoHeight(true);
        break;
      case static_cast<UINT32>(WidgetProperty::AutoSize):
        labelView->SetAutoSize(FirstByte(*record));
        break;
      case static_cast<UINT32>(WidgetProperty::WrapMargin):
        labelView->SetX(value);
        break;
      case static_cast<UINT32>(WidgetProperty::LabelAutoSize):
        textView_->SetAutoSize(FirstByte(*record));
        break;
      case static_cast<UINT32>(WidgetProperty::IconSize):
        iconView_->SetWidth(value);
        iconView_->SetHeight(value);
        break;
      case static_cast<UINT32>(WidgetProperty::ButtonWidth):
        GetView()->SetWidth(value);
        // Kept apart from the view's width because the self-sizing layouts of SetText give it to
        // the label as wrapping room, while the button's own width may have shrunk to the last
        // text.
        textWidth_ = static_cast<UINT32>(value);
        break;
      case static_cast<UINT32>(WidgetProperty::IconPosition):
        // An empty record means no icon. The byte is stored unchecked; HasIcon and ShowIcon treat
        // a number above 3 as no icon, and SetText sends it to its default case.
        iconPosition_ = static_cast<IconPosition>(record->Length != 0 ? record->Value()[0] : 0);
        break;
      case static_cast<UINT32>(WidgetProperty::ActivateOnFocus):
        activateOnFocus_ = FirstByte(*record);
        break;
      case static_cast<UINT32>(WidgetProperty::LabelBackground):
        labelBackground_ = static_cast<UINT32>(value);
        labelBackgroundGiven = true;
        break;
      case static_cast<UINT32>(WidgetProperty::FocusLabelBackground):
        focusLabelBackground_ = static_cast<UINT32>(value);
        break;
      case static_cast<UINT32>(WidgetProperty::ActivateWhileDisabled):
        activateWhileDisabled_ = FirstByte(*record);
        break;
      case static_cast<UINT32>(WidgetProperty::HoverEvents):
        hoverEvents_ = FirstByte(*record);
        break;
      case static_cast<UINT32>(WidgetProperty::LabelSizing):
        labelView->SetAutoSize(false);
        labelView->SetAutoHeight(true);
        break;
      default:
        break;
    }
  }
  useHoverImage = hoverImageFile != nullptr || images[HoverPicture].ImageId != 0;
  useFocusImage = focusImageFile != nullptr || images[FocusPicture].ImageId != 0;
  useHoverFocusImage = hoverFocusImageFile != nullptr || images[HoverFocusPicture].ImageId != 0;
  // Applying properties frees the old font record: the label must let go.
  label_->fontGuid = fontGuid != nullptr && fontGuidLength >= sizeof(EFI_GUID)
                         ? reinterpret_cast<const EFI_GUID *>(fontGuid)
                         : nullptr;
  if (FindProperty(list, WidgetProperty::TextSize) != nullptr) label_->textSize = static_cast<INT32>(textSize);
  // The normal state has to paint some colour to undo focus and hover, so without a given one the
  // view's present background is remembered. The label background below works the same way.
  if (FindProperty(list, WidgetProperty::BackgroundColor) == nullptr) backgroundColor = GetView()->GetBackgroundColor();
  if (!labelBackgroundGiven) labelBackground_ = labelView->GetBackgroundColor();
  savedTextAlpha_ = textView_->GetAlpha();
  labelView->SetHeight(GetView()->GetHeight());
  labelView->SetWidth(GetView()->GetWidth() - labelView->GetX());
}

bool CTextButton::HasIcon() const {
  if (iconPosition_ == IconPosition::None ||
      static_cast<UINT32>(iconPosition_) > static_cast<UINT32>(IconPosition::Above))
    return false;
  // An icon for a single state is enough, so a button with just a focus icon is laid out with room
  // for it from the start.
  for (int i = NormalIcon; i <= GreyedIcon; ++i) {
    if (images[i].ImageId != 0) return true;
  }
  return false;
}

// Rebuilds the display text and fits label, text view and button to it. Where a layout sets the
// label's width, it does so before setting the text, because the width and height read back
// afterwards are those of the text laid out in that room.
void CTextButton::SetText(CHAR16 *data, UINTN extra) {
  CControl::SetText(data);
  if (data == nullptr) return;
  FreePoolAndNull(displayText_);
  displayText_ = DisplayTextOf(data, format_);
  if (displayText_ == nullptr) {
    // The label does not copy its text: it must not keep the freed one.
    label_->SetText(nullptr);
    return;
  }
  CView *own = GetView();
  CView *labelView = label_->GetView();
  const INT32 iconWidth = iconView_->GetWidth();
  const bool textSizesItself = textView_->GetAutoSize();
  switch (iconPosition_) {
    case IconPosition::Left:
    case IconPosition::Right:
      if (textSizesItself) {
        labelView->SetWidth(static_cast<INT32>(textWidth_));
        label_->SetText(displayText_);
        own->SetWidth(HasIcon() ? iconWidth + labelView->GetWidth() + kIconRowExtra : labelView->GetWidth());
      } else {
        const INT32 width = own->GetWidth() - iconWidth - kIconGap;
        textView_->SetWidth(width);
        labelView->SetWidth(width);
        label_->SetText(displayText_);
        if (!HasIcon()) own->SetWidth(labelView->GetWidth());
      }
      if (HasIcon()) PlaceIcon(iconPosition_);
      break;
    case IconPosition::Above: {
      const INT32 t = static_cast<INT32>(textWidth_);
      labelView->SetWidth(t);
      label_->SetText(displayText_);
      if (!HasIcon()) break;
      own->SetWidth(t);
      own->SetHeight(iconView_->GetHeight() + labelView->GetHeight());
      // Icon and label are centred on t: with t at 200, a 48 pixel icon starts at 100 - 24 = 76
      // and a 120 pixel label at 100 - 60 = 40. The text view begins where the icon ends.
      iconView_->SetX(t / 2 - iconWidth / 2);
      iconView_->SetY(0);
      textView_->SetX(0);
      textView_->SetY(iconView_->GetHeight());
      textView_->SetWidth(t);
      textView_->SetHeight(labelView->GetHeight());
      labelView->SetX(t / 2 - labelView->GetWidth() / 2);
      labelView->SetY(0);
      break;
    }
    default:
      if (textSizesItself) {
        labelView->SetWidth(static_cast<INT32>(textWidth_));
        label_->SetText(displayText_);
        own->SetWidth(labelView->GetWidth());
      } else {
        // A label of fixed width wraps within the button.
        if (!labelView->GetAutoSize()) labelView->SetWidth(textView_->GetWidth() - 2 * kWrapInset);
        label_->SetText(displayText_);
        // Grows the button but does not shrink it: a label 46 high in a 40 pixel button makes both
        // views 50, while one of 38 changes nothing.
        if (own->GetAutoHeight() && labelView->GetHeight() > own->GetHeight()) {
          textView_->SetHeight(labelView->GetHeight() + kLabelGrowth);
          own->SetHeight(labelView->GetHeight() + kLabelGrowth);
        }
      }
      break;
  }
}

// Runs after SetText has measured the label, whose width and height it reads. The text view's
// width is set first because an icon on the right is placed by it; a position other than Left
// counts as right.
void CTextButton::PlaceIcon(IconPosition position) {
  CView *own = GetView();
  CView *labelView = label_->GetView();
  const INT32 iconWidth = iconView_->GetWidth();
  textView_->SetWidth(labelView->GetWidth());
  if (position == IconPosition::Left) {
    iconView_->SetX(kIconEdge);
    textView_->SetX(iconWidth + kIconGap);
  } else {
    textView_->SetX(kIconEdge);
    iconView_->SetX(textView_->GetWidth() + kIconGap);
  }
  labelView->SetY(own->GetHeight() / 2 - labelView->GetHeight() / 2);
  if (iconView_->GetHeight() < own->GetHeight()) iconView_->SetY(own->GetHeight() / 2 - iconView_->GetHeight() / 2);
}

void CTextButton::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  // With activateOnFocus_ set, OnFocus does the activating, and acting here as well could report
  // one click twice.
  if (IsInactive() || activateOnFocus_) return;
  Activate();
}

void CTextButton::Activate() {
  // What the delegate sets off may take this button out of the page; the reference keeps its view
  // alive until UpdateVisuals is done.
  Ref<CView> keep(GetView());
  if (delegate_ != nullptr) delegate_->Invoke(0);
  UpdateVisuals();
}

void CTextButton::OnAction(UINTN value) {
  UINT16 left = 1;
  if (hoverEvents_) Notify(WidgetEvent::PointerLeft, &left);
  const bool enabled = GetView()->IsEnabled();
  if (enabled || activateWhileDisabled_) Notify(WidgetEvent::Activate, nullptr, NotifyRule::Bound);
}

void CTextButton::OnFocus() {
  Ref<CView> keep(GetView());
  CControl::OnFocus();
  if (activateOnFocus_) {
    if (!IsInactive()) Activate();
  } else {
    UINT16 gained = 1;
    Notify(WidgetEvent::FocusGained, &gained);
  }
  UpdateVisuals();
}

void CTextButton::OnBlur() {
  Ref<CView> keep(GetView());
  CControl::OnBlur();
  // Losing focus also ends the hover look, even with the pointer still over the button, and
  // clearing the flag lets the next OnHover pass its guard.
  hover_ = false;
  UINT16 left = 1;
  if (hoverEvents_) Notify(WidgetEvent::PointerLeft, &left);
  UINT16 lost = 0;
  Notify(WidgetEvent::FocusLost, &lost);
  UpdateVisuals();
}

void CTextButton::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive() || hover_) return;
  Ref<CView> keep(GetView());
  CControl::OnHover(x, y, state, target);
  UpdateVisuals();
  if (CView *parent = GetView()->GetParent()) parent->OnHover(x, y, state, target);
  // The pointer events carry 0 for entering and 1 for leaving, the reverse of the focus events,
  // where 1 is gained and 0 is lost.
  UINT16 entered = 0;
  if (hoverEvents_) Notify(WidgetEvent::PointerEntered, &entered);
}

void CTextButton::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  Ref<CView> keep(GetView());
  CControl::OnLeave(x, y, state, target);
  UpdateVisuals();
  if (CView *parent = GetView()->GetParent()) parent->OnLeave(x, y, state, target);
  UINT16 left = 1;
  if (hoverEvents_) Notify(WidgetEvent::PointerLeft, &left);
}

void CTextButton::OnSelectionChanged() {
  selected_ = GetView()->IsSelected();
  UpdateVisuals();
}

void CTextButton::OnWidthChanged() {
  CPanel::OnWidthChanged();
  // This widens a text view that was narrowed to make room for an icon, so SetText calls PlaceIcon
  // after it has set the button's width.
  textView_->SetWidth(contentView_->GetWidth());
}

void CTextButton::OnHeightChanged() {
  CPanel::OnHeightChanged();
  textView_->SetHeight(contentView_->GetHeight());
}

void CTextButton::SetHoverImage(UINTN size, const void *data, UINT16 imageId) {
  SetItemTertiaryData(this, size, data, imageId);
  useHoverImage = true;
}

void CTextButton::SetFocusImage(UINTN size, const void *data, UINT16 imageId) {
  SetItemSecondaryData(this, size, data, imageId);
  useFocusImage = true;
}

// A file's bytes travel through the GUID parameter, and id 0 marks them as a file. On false the
// picture shown so far stays up; of the states in UpdateVisuals, only the normal one switches it
// off.
bool CTextButton::ShowStatePicture(int index, const UINT8 *file) {
  if (file != nullptr) {
    textView_->SetShowImage(true);
    textView_->SetImageById(reinterpret_cast<const EFI_GUID *>(file), 0);
    return true;
  }
  if (images[index].ImageId == 0) return false;
  textView_->SetShowImage(true);
  textView_->SetImageById(images[index].Package, images[index].ImageId);
  return true;
}

void CTextButton::ShowIcon(int index) {
  if (iconPosition_ == IconPosition::None ||
      static_cast<UINT32>(iconPosition_) > static_cast<UINT32>(IconPosition::Above))
    return;
  if (images[index].ImageId == 0 || images[index].Package == nullptr) return;
  iconView_->SetShowImage(true);
  iconView_->SetImageById(images[index].Package, images[index].ImageId);
}

void CTextButton::SetLabelColour(UINT32 colour) {
  CView *labelView = label_->GetView();
  // Zero stands for a colour not given and leaves the label alone; black needs its alpha byte, as
  // in 0xFF000000.
  if (colour == 0 || labelView->GetForegroundColor() == colour) return;
  labelView->SetForegroundColor(colour);
  labelView->MarkDirty();
}

void CTextButton::SetLabelBackground(UINT32 colour, bool evenZero) {
  // Normal and hover pass evenZero so that a zero background clears the one focus left behind; the
  // focus and selected states skip zero and keep what is there.
  if (colour == 0 && !evenZero) return;
  SetBackground(label_->GetView(), colour);
}

void CTextButton::UpdateVisuals() {
  CControl::UpdateVisuals();
  CView *own = GetView();
  // False exactly when the selected branch below will run; that state leaves the text view's alpha
  // as it is, and the others put back the saved one.
  const bool restoreAlpha = !(selected_ && !focus_ && !hover_ && state_ != ControlState::Greyed && !greyedLook_);
  // Branch order is the priority: greyed comes before hover and focus, and selected counts when
  // none of them applies. A state's picture is preferred to its background colour, and outside the
  // normal state a colour of zero leaves the background unchanged.
  if (state_ == ControlState::Greyed || greyedLook_) {
    if (greyedBackgroundColor != 0) SetBackground(own, greyedBackgroundColor);
    SetLabelColour(greyedTextColor);
    ShowIcon(GreyedIcon);
  } else if (hover_ && !focus_) {
    if (!ShowStatePicture(HoverPicture, hoverImageFile) && hoverBackgroundColor != 0)
      SetBackground(own, hoverBackgroundColor);
    SetLabelColour(hoverTextColor);
    SetLabelBackground(labelBackground_, true);
    ShowIcon(HoverIcon);
  } else if (hover_ && focus_) {
    if (!ShowStatePicture(HoverFocusPicture, hoverFocusImageFile) && hoverFocusBackgroundColor != 0)
      SetBackground(own, hoverFocusBackgroundColor);
    SetLabelColour(hoverFocusTextColor);
    SetLabelBackground(focusLabelBackground_, false);
    ShowIcon(HoverFocusIcon);
  } else if (focus_) {
    if (!ShowStatePicture(FocusPicture, focusImageFile) && focusBackgroundColor != 0)
      SetBackground(own, focusBackgroundColor);
    SetLabelColour(focusTextColor);
    SetLabelBackground(focusLabelBackground_, false);
    ShowIcon(FocusIcon);
  } else if (selected_) {
    // The focus colour keeps its RGB and gets the faint alpha: 0xFF3366CC becomes 0x143366CC.
    if (!ShowStatePicture(FocusPicture, focusImageFile) && focusBackgroundColor != 0)
      SetBackground(own, (focusBackgroundColor & 0x00FFFFFF) | (kSelectedAlpha << 24));
    SetLabelColour(selectedTextColor);
    SetLabelBackground(focusLabelBackground_, false);
    ShowIcon(FocusIcon);
  } else {
    if (!ShowStatePicture(NormalPicture, normalImageFile)) {
      textView_->SetShowImage(false);
      SetBackground(own, backgroundColor);
    }
    SetLabelColour(textColor);
    SetLabelBackground(labelBackground_, true);
    ShowIcon(NormalIcon);
  }
  if (restoreAlpha) textView_->SetAlpha(savedTextAlpha_);
}

CImageButton::CImageButton(CView *parentView) : CWidget(parentView) {
  base_ = new CView(contentView_);
  contentView_->OnChildAdded(base_);
  overlay_ = new CView(contentView_);
  contentView_->OnChildAdded(overlay_);
  delegate_ = new CActionDelegate(this);
}

CImageButton::~CImageButton() {
  if (delegate_ != nullptr) delegate_->Release();
}

void CImageButton::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  useHoverImage = hoverImageFile != nullptr || images[HoverPicture].ImageId != 0;
  if (!useHoverImage) overlay_->SetAlpha(0);
  if (auto colour = FindPropertyU32(list, WidgetProperty::BackgroundColor)) base_->SetBackgroundColor(*colour);
}

void CImageButton::Activate() {
  if (delegate_ == nullptr) return;
  Ref<CView> keep(GetView());
  delegate_->Invoke(0);
  // SetSelected merely stores its flag, so a handler that changed the selection gets it drawn
  // here.
  UpdateVisuals();
}

void CImageButton::OnWidthChanged() {
  CPanel::OnWidthChanged();
  base_->SetWidth(contentView_->GetWidth());
  overlay_->SetWidth(contentView_->GetWidth());
}

void CImageButton::OnHeightChanged() {
  CPanel::OnHeightChanged();
  base_->SetHeight(contentView_->GetHeight());
  overlay_->SetHeight(contentView_->GetHeight());
}

// Every picture comes from the normal source (367); the ids follow the
// state and the selected flag.
void CImageButton::UpdateVisuals() {
  const EFI_GUID *source = images[NormalPicture].Package;
  const UINT16 normal = images[NormalPicture].ImageId;             // 372
  const UINT16 focused = images[FocusPicture].ImageId;             // 373
  // The hover slots serve the selected flag here: slot 3 is the selected picture and slot 4 its
  // hover form, while the focus picture doubles as the hover one when unselected.
  const UINT16 selected = images[HoverPicture].ImageId;            // 375
  const UINT16 hoverSelected = images[HoverFocusPicture].ImageId;  // 376
  UINT16 base = buttonSelected_ ? selected : normal;
  bool overlay = false;
  // Greyed has no picture of its own: it keeps the base chosen above and, by coming first, shuts
  // out hover and focus.
  if (state_ == ControlState::Greyed || greyedLook_) {
  } else if (hover_) {
    if (!useHoverImage) return;
    base = buttonSelected_ ? hoverSelected : focused;
  } else if (focus_) {
    // With focus on a selected button the base stays selected and the focus picture goes on the
    // overlay; otherwise the focus picture itself is the base.
    base = buttonSelected_ ? selected : focused;
    overlay = buttonSelected_;
  }
  base_->SetShowImage(true);
  base_->SetImageById(source, base);
  overlay_->SetShowImage(overlay);
  if (overlay) overlay_->SetImageById(source, focused);
}
