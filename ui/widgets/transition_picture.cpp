#include "ui/widgets/transition_picture.h"

#include "ui/runtime/views/view.h"

namespace {
constexpr UINT8 kOpaque = 255;
constexpr INT32 kAlphaLimit = 256;
}  // namespace

CTransitionPicture::CTransitionPicture(CView *parentView) : CWidget(parentView) {
  back_ = new CView(contentView_);
  contentView_->OnChildAdded(back_);
  front_ = new CView(contentView_);
  contentView_->OnChildAdded(front_);
  animation_.Duration = kTransitionMs;
  animation_.Listener = this;
}

CTransitionPicture::~CTransitionPicture() { RemoveAnimation(animation_); }

void CTransitionPicture::OnWidthChanged() {
  CPanel::OnWidthChanged();
  front_->SetWidth(contentView_->GetWidth());
  back_->SetWidth(contentView_->GetWidth());
}

void CTransitionPicture::OnHeightChanged() {
  CPanel::OnHeightChanged();
  front_->SetHeight(contentView_->GetHeight());
  back_->SetHeight(contentView_->GetHeight());
}

void CTransitionPicture::ShowControlImage(CView *view) {
  if (images[0].Package != nullptr && images[0].ImageId != 0) view->SetImageById(images[0].Package, images[0].ImageId);
}

void CTransitionPicture::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  GetView()->SetShowImage(false);
  ShowControlImage(front_);
  front_->SetShowImage(true);
  ShowControlImage(back_);
  back_->SetShowImage(false);
}

void CTransitionPicture::SetImageId(UINT16 id) {
  images[0].ImageId = id;
  if (images[0].Package != nullptr && id != 0) front_->SetImageById(images[0].Package, id);
}

void CTransitionPicture::UpdateVisuals() {
  CControl::UpdateVisuals();
  if (state_ != ControlState::Greyed && !hover_ && images[0].ImageId != 0) ShowControlImage(front_);
}

void CTransitionPicture::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  Notify(WidgetEvent::Activate, nullptr, NotifyRule::Bound);
}

void CTransitionPicture::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive() || hover_) return;
  CControl::OnHover(x, y, state, target);
  hover_ = true;
  UpdateVisuals();
}

void CTransitionPicture::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  CControl::OnLeave(x, y, state, target);
  hover_ = false;
  UpdateVisuals();
}

void CTransitionPicture::StartTransition() {
  if (running_) {
    RemoveAnimation(animation_);
    animation_.Running = false;
    FinishTransition();
  }
  front_->SetShowImage(true);
  back_->SetShowImage(true);
  running_ = true;
  startAlpha_ = 0;
  endAlpha_ = kOpaque;
  if (growMode != 0) {
    homeWidth_ = front_->GetWidth();
    homeHeight_ = front_->GetHeight();
  } else {
    homeX_ = front_->GetX();
    homeY_ = front_->GetY();
    fromX_ = homeX_ + front_->GetWidth();
    fromY_ = homeY_;
    toX_ = homeX_;
    toY_ = homeY_;
  }
  StartAnimation(animation_);
}

void CTransitionPicture::StepTransition(double progress) {
  front_->SetAlpha(kOpaque);
  const INT32 e = static_cast<INT32>((endAlpha_ - startAlpha_) * progress + startAlpha_);
  back_->SetAlpha(e < kAlphaLimit ? static_cast<UINT8>(kOpaque - e) : 0);
  if (growMode != 0) {
    back_->SetAlpha(0);
    front_->SetWidth(static_cast<INT32>(homeWidth_ * progress));
  } else {
    front_->SetX(static_cast<INT32>((toX_ - fromX_) * progress + fromX_));
    front_->SetY(static_cast<INT32>((toY_ - fromY_) * progress + fromY_));
  }
}

void CTransitionPicture::FinishTransition() {
  front_->SetAlpha(kOpaque);
  back_->SetAlpha(0);
  running_ = false;
  front_->SetShowImage(true);
  back_->SetShowImage(false);
  if (growMode != 0) {
    front_->SetWidth(homeWidth_);
  } else {
    front_->SetX(homeX_);
    front_->SetY(homeY_);
  }
}
