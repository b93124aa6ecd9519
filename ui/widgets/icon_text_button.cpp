#include "ui/widgets/icon_text_button.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/widget_property.h"

namespace {

// The strip at the right end that removes the item, and the marker inside it.
constexpr INT32 kStripWidth = 23;
constexpr INT32 kMarkerFromRight = 15;
constexpr INT32 kMarkerRightGap = 5;
constexpr INT32 kMarkerAbove = 5;
constexpr INT32 kMarkerBelow = 10;
constexpr INT32 kMarkerSize = 10;
// Firmware scan codes of the keys that open and remove the item.
constexpr UINT16 kScanF4 = 0x0E;
constexpr UINT16 kScanDelete = 0x08;
// The image source of the hovered icon, where the marker's pictures live.
constexpr int kHoverIconSource = 7;

}  // namespace

CIconTextButton::CIconTextButton(CView *parentView) : CTextButton(parentView) {
  if (contentView_ == nullptr) return;
  markerView_ = new CView(contentView_);
  markerView_->SetVisible(false);
  GetView()->SetEnabled(true);
}

bool CIconTextButton::InMarkerStrip(INT32 x, INT32 y) const {
  const INT32 width = contentView_->GetWidth();
  return x > width - kStripWidth && x <= width && y > 0 && y <= contentView_->GetHeight();
}

void CIconTextButton::Tell(UINT32 what) {
  Ref<CView> keep(GetView());
  Notify(WidgetEvent::Activate, &what);
}

void CIconTextButton::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  if (InMarkerStrip(x, y)) Tell(kIconTextRemove);
}

void CIconTextButton::OnMiddleDown(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  if (!InMarkerStrip(x, y)) Tell(kIconTextOpen);
  UpdateVisuals();
}

void CIconTextButton::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  const INT32 width = contentView_->GetWidth();
  const INT32 middle = contentView_->GetHeight() / 2;
  const bool overMarker = x > width - kMarkerFromRight && x <= width - kMarkerRightGap && y > middle - kMarkerAbove &&
                          y <= middle + kMarkerBelow;
  if (overMarker == markerHot_ && hover_) return;
  markerHot_ = overMarker;
  Ref<CView> keep(GetView());
  CControl::OnHover(x, y, state, target);
  UpdateVisuals();
  if (CView *parent = GetView()->GetParent()) parent->OnHover(x, y, state, target);
}

void CIconTextButton::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  Ref<CView> keep(GetView());
  CControl::OnLeave(x, y, state, target);
  markerHot_ = false;
  UpdateVisuals();
  if (CView *parent = GetView()->GetParent()) parent->OnLeave(x, y, state, target);
}

bool CIconTextButton::OnKey(UINT32 action) {
  if (static_cast<KeyAction>(action) == KeyAction::Enter) return true;
  switch (GetKeyScanCode()) {
    case kScanF4:
      Tell(kIconTextOpen);
      return true;
    case kScanDelete:
      Tell(kIconTextRemove);
      return true;
    default:
      return CControl::OnKey(action);
  }
}

void CIconTextButton::OnBlur() {
  markerHot_ = false;
  CTextButton::OnBlur();
}

void CIconTextButton::OnHeightChanged() {
  CTextButton::OnHeightChanged();
  PlaceMarker();
}

// The activation hook: an activation opens the item.
void CIconTextButton::OnAction(UINTN value) {
  Tell(kIconTextOpen);
  UpdateVisuals();
}

void CIconTextButton::ApplyProperties(const PropertyRecord *list) {
  CTextButton::ApplyProperties(list);
  if (const auto id = FindPropertyU32(list, WidgetProperty::IconTextMarkerImage))
    markerImage_ = static_cast<UINT16>(*id);
  if (const auto id = FindPropertyU32(list, WidgetProperty::IconTextMarkerHoverImage)) {
    markerHoverImage_ = static_cast<UINT16>(*id);
    if (markerView_ != nullptr) {
      markerView_->SetWidth(kMarkerSize);
      markerView_->SetHeight(kMarkerSize);
    }
  }
  markerEnabled_ = markerImage_ != 0 && markerHoverImage_ != 0;
  PlaceMarker();
}

void CIconTextButton::SetText(CHAR16 *data, UINTN extra) {
  CTextButton::SetText(data, extra);
  PlaceMarker();
}

void CIconTextButton::PlaceMarker() {
  if (markerView_ == nullptr || contentView_ == nullptr) return;
  markerView_->SetX(contentView_->GetWidth() - markerView_->GetWidth() - kMarkerRightGap);
  markerView_->SetY((contentView_->GetHeight() - markerView_->GetHeight()) / 2);
}

void CIconTextButton::UpdateVisuals() {
  CTextButton::UpdateVisuals();
  if (markerView_ == nullptr || state_ == ControlState::Greyed) return;
  const bool shown = hover_ && markerEnabled_;
  if (shown) {
    const EFI_GUID *package =
        images[kHoverIconSource].Package != nullptr ? images[kHoverIconSource].Package : &kBoardImagePackageGuid;
    markerView_->SetImageById(package, markerHot_ ? markerHoverImage_ : markerImage_);
    markerView_->SetShowImage(true);
  }
  markerView_->SetVisible(shown);
}
