#include "ui/widgets/progress_bar.h"

#include "platform/memory.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/widget_property.h"

namespace {
// The bar sits one pixel inside the track on each side.
constexpr INT32 kBarInset = 1;
}  // namespace

CProgressBar::CProgressBar(CView *parentView) : CInertWidget(parentView) {
  bar_ = new CView(contentView_);
  contentView_->OnChildAdded(bar_);
  bar_->SetX(kBarInset);
  bar_->SetY(kBarInset);
  bar_->SetWidth(2 * kBarInset);
  bar_->SetVisible(true);
  GetView()->SetBackgroundColor(kProgressTrackColour);
}

void CProgressBar::OnWidthChanged() {
  CPanel::OnWidthChanged();
  bar_->SetWidth(contentView_->GetWidth() - kBarInset);
}

void CProgressBar::OnHeightChanged() {
  CPanel::OnHeightChanged();
  bar_->SetHeight(contentView_->GetHeight() - 2 * kBarInset);
}

void CProgressBar::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  if (auto colour = FindPropertyU32(list, WidgetProperty::BackgroundColor)) bar_->SetBackgroundColor(*colour);
}

void CProgressBar::SetText(CHAR16 *data, UINTN maximum) {
  CControl::SetText(data);
  if (data == nullptr) return;
  const UINT32 m = maximum != 0 ? static_cast<UINT32>(maximum) : kDefaultProgressMaximum;
  UINT32 v = 0;
  CopyMem(&v, data, sizeof(v));
  const UINT32 track = static_cast<UINT32>(GetView()->GetWidth() - 2 * kBarInset);
  bar_->SetVisible(true);
  bar_->SetWidth(static_cast<INT32>((track * ((v * 100) / m)) / 100));
  bar_->SetBackgroundColor(kProgressBarColour);
}

void CProgressBar::SetState(ControlState state) {
  CControl::SetState(state);
  if (state == ControlState::Hidden) {
    GetView()->SetVisible(false);
  } else if (state == ControlState::Greyed && greyedBackgroundColor != 0) {
    bar_->SetBackgroundColor(greyedBackgroundColor);
  }
}
