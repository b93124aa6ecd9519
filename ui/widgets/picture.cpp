#include "ui/widgets/picture.h"

#include "platform/pool.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/widget_property.h"

namespace {
constexpr UINT32 kTransparentOverlayColour = 0xFFFFFFFF;
constexpr int kNormalImage = static_cast<int>(VisualState::Normal);
constexpr int kHoverImage = static_cast<int>(VisualState::Hover);
constexpr UINT32 kNormalImageFileProperty = 313;
constexpr UINT32 kHoverImageFileProperty = 326;
}  // namespace

CPicture::CPicture(CView *parentView) : CWidget(parentView) {
  base_ = new CView(contentView_);
  contentView_->OnChildAdded(base_);
  overlay_ = new CView(contentView_);
  contentView_->OnChildAdded(overlay_);
}

bool CPicture::HasHoverImage() const { return hoverImageFile != nullptr || images[kHoverImage].ImageId != 0; }

void CPicture::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  // An image file is named by a whole GUID; a shorter record names none.
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    if (record->Length >= sizeof(EFI_GUID)) continue;
    if (record->Id == kNormalImageFileProperty) FreePoolAndNull(normalImageFile);
    if (record->Id == kHoverImageFileProperty) FreePoolAndNull(hoverImageFile);
  }
  useHoverImage = HasHoverImage();
  if (!useHoverImage) overlay_->SetAlpha(0);
  if (auto colour = FindPropertyU32(list, WidgetProperty::BackgroundColor)) base_->SetBackgroundColor(*colour);
}

void CPicture::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  CControl::OnLeave(x, y, state, target);
  hover_ = false;
  overlay_->SetShowImage(false);
  UpdateVisuals();
}

void CPicture::OnWidthChanged() {
  CPanel::OnWidthChanged();
  overlay_->SetWidth(contentView_->GetWidth());
  base_->SetWidth(contentView_->GetWidth());
}

void CPicture::OnHeightChanged() {
  CPanel::OnHeightChanged();
  overlay_->SetHeight(contentView_->GetHeight());
  base_->SetHeight(contentView_->GetHeight());
}

void CPicture::UpdateVisuals() {
  if (state_ == ControlState::Greyed) return;
  if (hover_) {
    if (!useHoverImage) {
      overlay_->SetBackgroundColor(kTransparentOverlayColour);
      return;
    }
    overlay_->SetShowImage(true);
    if (hoverImageFile != nullptr) {
      overlay_->SetImageById(reinterpret_cast<const EFI_GUID *>(hoverImageFile), 0);
    } else {
      overlay_->SetImageById(images[kHoverImage].Package, images[kHoverImage].ImageId);
    }
    return;
  }
  if (normalImageFile != nullptr) {
    base_->SetShowImage(true);
    base_->SetImageById(reinterpret_cast<const EFI_GUID *>(normalImageFile), 0);
  } else if (images[kNormalImage].ImageId != 0) {
    base_->SetShowImage(true);
    base_->SetImageById(images[kNormalImage].Package, images[kNormalImage].ImageId);
  }
}
