#include "ui/widgets/labeled_picture.h"

#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/widget_property.h"

namespace {
constexpr float kDefaultTextSize = 9.0f;
constexpr INT32 kLabelWidth = 50;
constexpr UINT32 kLabelColour = 0xFFFFFFFF;
// The centred label sits this far left of the content's middle.
constexpr INT32 kCentreAdjust = 3;
}  // namespace

CLabeledPicture::CLabeledPicture(CView *parentView) : CPicture(parentView) {
  label_ = new CTextLabel(base_);
  label_->Release();
}

void CLabeledPicture::ApplyProperties(const PropertyRecord *list) {
  CPicture::ApplyProperties(list);
  if (auto x = FindPropertyU32(list, WidgetProperty::PictureLabelX)) labelX_ = static_cast<INT32>(*x);
  if (auto y = FindPropertyU32(list, WidgetProperty::PictureLabelY)) labelY_ = static_cast<INT32>(*y);
  CView *view = label_->GetView();
  if (auto colour = FindPropertyU32(list, WidgetProperty::BackgroundColor)) view->SetBackgroundColor(*colour);
  // The layout table has already scaled the text size to the screen.
  const auto size = FindPropertyU32(list, WidgetProperty::TextSize);
  label_->textSize = size ? static_cast<INT32>(*size) : static_cast<INT32>(kDefaultTextSize * gScaleY);
  label_->vAlign = LabelVAlign::Centre;
  view->SetAutoSize(true);
  view->SetWidth(kLabelWidth);
  view->SetForegroundColor(kLabelColour);
}

void CLabeledPicture::SetText(CHAR16 *data, UINTN length) {
  CControl::SetText(data);
  // The label does not copy its text: it must never keep the freed one.
  if (data == nullptr || length == 0) {
    label_->SetText(nullptr);
    return;
  }
  label_->SetText(text_);
  PlaceLabel();
}

void CLabeledPicture::PlaceLabel() {
  CView *view = label_->GetView();
  if (labelX_ != kUnplaced || labelY_ != kUnplaced) {
    view->SetX(labelX_);
    view->SetY(labelY_);
    return;
  }
  view->SetX((contentView_->GetWidth() - kCentreAdjust) / 2 - view->GetWidth() / 2);
  view->SetY(contentView_->GetHeight() / 2 - view->GetHeight() / 2);
}

void CLabeledPicture::SetState(ControlState state) {
  CWidget::SetState(state);
  label_->GetView()->SetVisible(state != ControlState::Hidden);
}
