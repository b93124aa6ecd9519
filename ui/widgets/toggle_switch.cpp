/*
 * Runs a two-position switch whose left half stands for on and whose right half stands for off.
 * ApplyProperties collects pictures and label mode, SetText takes in the value, and UpdateVisuals
 * shows a picture on the knob view or, when there are none, a drawn thumb over one half. A click
 * on the other half, or Activate, does not flip the switch itself: it sends the opposite value
 * through the delegate to OnAction, which reports it as a request.
 */
#include "ui/widgets/toggle_switch.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "resources/theme/theme.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/widget_property.h"

namespace {

// Image indexes: an on and an off member per visual state.
enum KnobIndex : int {
  NormalOn = 0,
  NormalOff = 1,
  GreyedOn = 2,
  GreyedOff = 3,
  HoverOn = 4,
  HoverOff = 5,
  FocusOn = 6,
  FocusOff = 7,
  HoverFocusOn = 8,
  HoverFocusOff = 9,
};

constexpr UINT32 kFirstFileProperty = 501;    // 501-510 in index order
constexpr UINT32 kFirstSourceProperty = 539;  // 539-548
constexpr UINT32 kFirstIdProperty = 549;      // 549-558
// The sources and ids are numbered in their own orders.
constexpr int kSourceIndex[kSwitchImageCount] = {NormalOn, NormalOff,    GreyedOn,      GreyedOff, HoverOn,
                                                 HoverOff, HoverFocusOn, HoverFocusOff, FocusOn,   FocusOff};
// The same offset means different pictures in the two tables: source 543 and id 553 are both
// offset 4, but the source belongs to HoverOn and the id to HoverFocusOn. The id of HoverOn is
// 555.
constexpr int kIdIndex[kSwitchImageCount] = {NormalOn,      NormalOff, GreyedOn, GreyedOff, HoverFocusOn,
                                             HoverFocusOff, HoverOn,   HoverOff, FocusOn,   FocusOff};

constexpr float kLabelTextSize = 14.0f;
constexpr UINT32 kLabelColour = theme::Text;
// The label on the drawn knob's accent half.
constexpr UINT32 kOnKnobLabelColour = theme::Page;

constexpr INT32 kPlainKnobInset = 3;
constexpr UINT32 kPlainKnobOn = theme::Accent;
constexpr UINT32 kPlainKnobOff = theme::Divider;
constexpr UINT32 kPlainKnobGreyed = theme::Bar;

bool InRange(UINT32 id, UINT32 first) { return id >= first && id < first + kSwitchImageCount; }

}  // namespace

CToggleSwitch::CToggleSwitch(CView *parentView) : CWidget(parentView) {
  knob_ = new CView(contentView_);
  contentView_->OnChildAdded(knob_);
  knob_->SetVisible(true);
  // Behind the labels: the drawn knob of a switch without pictures.
  thumb_ = new CView(knob_);
  // DrawPlainKnob sets the thumb's place and size by hand.
  thumb_->SetSkipLayout(true);
  for (CTextLabel **label : {&first_, &second_}) {
    *label = new CTextLabel(knob_);
    (*label)->Release();
    (*label)->textSize = static_cast<INT32>(kLabelTextSize * gScaleY);
    CView *view = (*label)->GetView();
    view->SetForegroundColor(kLabelColour);
    view->SetAutoSize(true);
    view->SetAutoHeight(true);
    // A label spans its half once laid out; its word stands in the middle.
    (*label)->hAlign = LabelHAlign::Centre;
  }
  for (KnobImage &image : images_) image.Source = kBoardImagePackageGuid;
  // With no insets or margins the knob covers the whole control, so the halves OnClick tests are
  // the halves the labels and the thumb stand in.
  SetContentInsets(0, 0);
  contentView_->SetHMargin(0);
  contentView_->SetVMargin(0);
  contentView_->SetX(0);
  contentView_->SetY(0);
  delegate_ = new CActionDelegate(this);
}

CToggleSwitch::~CToggleSwitch() {
  // The label texts are constants or the words this switch owns; the
  // labels went with the view tree.
  for (KnobImage &image : images_) FreePoolAndNull(image.File);
  if (delegate_ != nullptr) delegate_->Release();
}

void CToggleSwitch::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    const UINT32 id = record->Id;
    if (id == static_cast<UINT32>(WidgetProperty::SwitchLabelMode)) {
      labels_ = record->Length != 0 ? record->Value()[0] : 0;
    } else if (InRange(id, kFirstFileProperty)) {
      KnobImage &image = images_[id - kFirstFileProperty];
      // The old copy goes first, so a repeated property replaces the file and an empty one removes
      // it. The copies belong to the switch and are freed in the destructor.
      FreePoolAndNull(image.File);
      image.FileLength = record->Length;
      if (record->Length != 0)
        image.File = static_cast<UINT8 *>(AllocateCopyPool(record->Length, record->Value().data()));
    } else if (InRange(id, kFirstSourceProperty)) {
      KnobImage &image = images_[kSourceIndex[id - kFirstSourceProperty]];
      // Caps the copy at the size of a GUID. A shorter record overwrites just the leading bytes
      // and leaves the rest of the source as it was.
      const UINTN length = record->Length < sizeof(EFI_GUID) ? record->Length : sizeof(EFI_GUID);
      CopyMem(&image.Source, record->Value().data(), length);
    } else if (InRange(id, kFirstIdProperty)) {
      images_[kIdIndex[id - kFirstIdProperty]].Id = static_cast<UINT16>(PropertyU32(*record));
    }
  }
  // Once a text colour has been given, a later list without one does not take it back.
  textColourGiven_ = textColourGiven_ || FindProperty(list, WidgetProperty::TextColor) != nullptr;
  auto present = [&](int index) { return HasFile(index) || HasSourceImage(index); };
  // Greyed and hover pictures count when both positions have one, so the switch cannot change its
  // look in one position and not in the other.
  useGreyedImage = present(GreyedOn) && present(GreyedOff);
  useHoverImage = present(HoverOn) && present(HoverOff);
  if (!HasLabels()) {
    first_->GetView()->SetVisible(false);
    second_->GetView()->SetVisible(false);
    return;
  }
  FillLabelTexts(true);
  UpdateVisuals();
  Relayout();
}

// Picks the two words on the first call that finds them unset and afterwards hands the same ones
// to the labels again. The labels are given plain pointers, so the words fetched here stay owned
// by onWord_ and offWord_.
void CToggleSwitch::FillLabelTexts(bool fromProperties) {
  if (firstText_ == nullptr || secondText_ == nullptr) {
    const bool onOff = labels_ == static_cast<UINT32>(SwitchLabels::OnOff);
    if (onOff && fromProperties) {
      onWord_.reset(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::SwitchOn), nullptr));
      offWord_.reset(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::SwitchOff), nullptr));
      // A failed string lookup falls back to the English word.
      firstText_ = onWord_ ? onWord_.get() : u"On";
      secondText_ = offWord_ ? offWord_.get() : u"Off";
    } else if (onOff) {
      firstText_ = u"ON";
      secondText_ = u"OFF";
    } else {
      firstText_ = u"PWM";
      secondText_ = u"DC";
    }
  }
  first_->SetText(firstText_);
  second_->SetText(secondText_);
}

void CToggleSwitch::SetText(CHAR16 *data, UINTN extra) {
  CControl::SetText(data);
  // The data is read as a single byte, not as text: 0 is off and other values become 1, which 1 -
  // value_ in Activate depends on. Null keeps the old value.
  if (data != nullptr) value_ = *reinterpret_cast<const UINT8 *>(data) != 0 ? 1 : 0;
  if (!HasLabels()) return;
  FillLabelTexts(false);
  Relayout();
}

void CToggleSwitch::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  const INT32 half = GetView()->GetWidth() / 2;
  // Clicking the half that is already current does nothing. At a width of 100, an on switch reacts
  // to x above 50 and an off one to x below 50; 50 itself does nothing.
  if ((value_ == 1 && x > half) || (value_ == 0 && x < half)) Activate();
}

void CToggleSwitch::Activate() {
  // Holds the view while the delegate runs, as its handler may remove the switch from the page.
  Ref<CView> keep(GetView());
  if (delegate_ != nullptr) delegate_->Invoke(1 - value_);
}

void CToggleSwitch::OnAction(UINTN value) {
  UINT8 requested = static_cast<UINT8>(value);
  Notify(WidgetEvent::Activate, &requested, NotifyRule::Enabled);
}

void CToggleSwitch::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive() || hover_) return;
  CControl::OnHover(x, y, state, target);
  UpdateVisuals();
  UINT16 entered = 0;
  Notify(WidgetEvent::PointerEntered, &entered);
}

void CToggleSwitch::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  CControl::OnLeave(x, y, state, target);
  UpdateVisuals();
  UINT16 left = 1;
  Notify(WidgetEvent::PointerLeft, &left);
}

void CToggleSwitch::SetState(ControlState state) {
  CControl::SetState(state);
  if (state == ControlState::Hidden) {
    knob_->SetVisible(false);
    return;
  }
  // Comes before the repaint so that a switch leaving the hidden state gets its knob back.
  knob_->SetVisible(true);
  UpdateVisuals();
}

// Sizes first: a label's place follows from its width, which a new text
// has just set to the word's.
void CToggleSwitch::Relayout() {
  OnWidthChanged();
  OnHeightChanged();
  OnXChanged();
  OnYChanged();
}

void CToggleSwitch::OnXChanged() {
  knob_->SetX(0);
  if (!HasLabels()) return;
  const INT32 width = knob_->GetWidth();
  // Centres the labels on the first and third quarter of the knob. At a width of 200 with labels
  // of 100 they start at 50 - 50 = 0 and 150 - 50 = 100, filling a half each.
  first_->GetView()->SetX(width / 4 - first_->GetView()->GetWidth() / 2);
  second_->GetView()->SetX(3 * width / 4 - second_->GetView()->GetWidth() / 2);
}

void CToggleSwitch::OnYChanged() {
  knob_->SetY(0);
  if (!HasLabels()) return;
  for (CTextLabel *label : {first_, second_}) {
    label->GetView()->SetY(knob_->GetHeight() / 2 - label->GetView()->GetHeight() / 2);
  }
}

void CToggleSwitch::OnWidthChanged() {
  CPanel::OnWidthChanged();
  knob_->SetWidth(contentView_->GetWidth());
  if (!HasLabels()) return;
  first_->GetView()->SetWidth(knob_->GetWidth() / 2);
  second_->GetView()->SetWidth(knob_->GetWidth() / 2);
  // The places follow from the new widths.
  OnXChanged();
}

void CToggleSwitch::OnHeightChanged() {
  CPanel::OnHeightChanged();
  knob_->SetHeight(contentView_->GetHeight());
  OnYChanged();
}

void CToggleSwitch::ShowImage(int index) {
  knob_->SetShowImage(true);
  const KnobImage &image = images_[index];
  if (HasFile(index)) {
    // The file's bytes are passed as the GUID pointer, with id 0 to mark them as a file.
    knob_->SetImageById(reinterpret_cast<const EFI_GUID *>(image.File), 0);
  } else {
    knob_->SetImageById(&image.Source, image.Id);
  }
}

// Shows the member that fits value_, but just when both members exist in the same form, and files
// are preferred to ids. One file and one id do not make a pair; on false the knob keeps its
// present picture.
bool CToggleSwitch::ShowPair(int on, int off) {
  const int chosen = value_ == 1 ? on : off;
  if (HasFile(on) && HasFile(off)) {
    ShowImage(chosen);
    return true;
  }
  // A source names an image only with its id: every source is preset.
  if (HasSourceImage(on) && HasSourceImage(off)) {
    knob_->SetShowImage(true);
    knob_->SetImageById(&images_[chosen].Source, images_[chosen].Id);
    return true;
  }
  return false;
}

void CToggleSwitch::SetLabelColour(UINT32 colour) {
  if (colour == 0) return;
  for (CTextLabel *label : {first_, second_}) {
    CView *view = label->GetView();
    if (view->GetForegroundColor() != colour) {
      view->SetForegroundColor(colour);
      view->MarkDirty();
    }
  }
}

// A single picture for whatever state or position is enough to switch off the drawn thumb.
bool CToggleSwitch::HasPictures() const {
  for (int i = 0; i < kSwitchImageCount; ++i) {
    if (HasFile(i) || HasSourceImage(i)) return true;
  }
  return false;
}

void CToggleSwitch::DrawPlainKnob() {
  // Without pictures the switch is drawn: the half that names the current
  // position is filled, in the accent when on; the panel shows focus and
  // hover as every control does.
  if (HasPictures()) {
    thumb_->SetVisible(false);
    return;
  }
  CView *own = GetView();
  own->SetFill(true);
  own->SetBorder(true);
  // Named with its class because this method is called from the override of UpdateVisuals; an
  // unqualified call would recurse.
  CControl::UpdateVisuals();
  const INT32 half = knob_->GetWidth() / 2;
  thumb_->SetVisible(true);
  // A knob of 120 by 30 gives a thumb 60 wide and 30 - 6 = 24 high, at x 0 when on and at 60 when
  // off.
  thumb_->SetX(value_ != 0 ? 0 : half);
  thumb_->SetY(kPlainKnobInset);
  thumb_->SetWidth(half);
  thumb_->SetHeight(knob_->GetHeight() - 2 * kPlainKnobInset);
  const bool greyed = state_ == ControlState::Greyed || greyedLook_;
  thumb_->SetBackgroundColor(greyed ? kPlainKnobGreyed : (value_ != 0 ? kPlainKnobOn : kPlainKnobOff));
  thumb_->MarkDirty();
}

void CToggleSwitch::UpdateVisuals() {
  // Goes first because it may run the base class's painting; the label colours below are set after
  // it and so have the last word. Greyed shuts out hover and focus by being tested first.
  DrawPlainKnob();
  if (state_ == ControlState::Greyed || greyedLook_) {
    if (useGreyedImage) ShowPair(GreyedOn, GreyedOff);
    SetLabelColour(greyedTextColor);
  } else if (hover_ && focus_) {
    // The result is ignored: without a complete pair the picture of the earlier state stays, and
    // just the label colour changes.
    ShowPair(HoverFocusOn, HoverFocusOff);
    SetLabelColour(hoverFocusTextColor);
  } else if (hover_) {
    if (useHoverImage) ShowPair(HoverOn, HoverOff);
    SetLabelColour(hoverTextColor);
  } else if (focus_) {
    ShowPair(FocusOn, FocusOff);
    SetLabelColour(focusTextColor);
  } else {
    // Picture files come before the source's pictures, whichever the value.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (value_ == 1 && HasFile(NormalOn)) {
      ShowImage(NormalOn);
    } else if (HasFile(NormalOff)) {
      ShowImage(NormalOff);
    } else if (value_ == 1 && HasSourceImage(NormalOn)) {
      ShowImage(NormalOn);
    } else if (HasSourceImage(NormalOff)) {
      ShowImage(NormalOff);
    }
    // NOLINTEND(bugprone-branch-clone)
    if (textColourGiven_) SetLabelColour(textColor);
  }
  // The drawn knob's accent half would swallow a label in the accent; off,
  // the first label reads as the second.
  const bool onAccent = !HasPictures() && value_ != 0 && state_ != ControlState::Greyed && !greyedLook_;
  CView *first = first_->GetView();
  // The second label lies off the thumb when the switch is on, so its colour is the plain one for
  // the state. Copying it brings the first label back from the on-knob colour once the switch is
  // off or greyed.
  const UINT32 colour = onAccent ? kOnKnobLabelColour : second_->GetView()->GetForegroundColor();
  if (first->GetForegroundColor() != colour) {
    first->SetForegroundColor(colour);
    first->MarkDirty();
  }
}
