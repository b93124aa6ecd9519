#include "ui/widgets/divider.h"

#include "ui/runtime/drag/divider_controller.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/widget_property.h"

namespace {
constexpr UINT32 kDefaultBandColour = 0xFFFFFFFF;
}

CDivider::CDivider(CView *parentView) : CInertWidget(parentView) {
  painter_ = new CDividerController(contentView_, DividerStyle::Bar, DividerOrientation::Horizontal);
  painter_->Release();
}

CView *CDivider::GetContentView() { return painter_->GetView(); }

void CDivider::OnXChanged() {
  if (CView *band = painter_->GetView()) band->SetX(0);
}

// The band follows both the control's y and its height, so that the order
// in which a layout sets them does not matter.
void CDivider::OnYChanged() { PlaceBand(); }

void CDivider::OnWidthChanged() {
  CPanel::OnWidthChanged();
  if (CView *band = painter_->GetView()) band->SetWidth(contentView_->GetWidth());
}

void CDivider::OnHeightChanged() {
  CPanel::OnHeightChanged();
  PlaceBand();
}

void CDivider::PlaceBand() {
  CView *band = painter_->GetView();
  if (band == nullptr) return;
  band->SetHeight(kDividerBandHeight);
  band->SetY(contentView_->GetHeight() / 2);
}

void CDivider::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  CView *band = painter_->GetView();
  if (band == nullptr) return;
  const bool coloured = FindProperty(list, WidgetProperty::TextColor) != nullptr;
  band->SetForegroundColor(coloured ? textColor : kDefaultBandColour);
}
