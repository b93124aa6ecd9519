#include "ui/runtime/views/control.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/timing/animation.h"
#include "ui/runtime/timing/value_animation.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/runtime/views/property_id.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kSlideDurationMs = 100;
constexpr UINT32 kSlideReceiverId = 0;
constexpr UINTN kPackageGuidSize = sizeof(EFI_GUID);

// Values are read only as far as the record goes: a short record gives
// its bytes and zeros for the rest.
UINT32 ReadU32(const PropertyRecord &record) {
  UINT32 value = 0;
  const auto bytes = record.Value();
  CopyMem(&value, bytes.data(), bytes.size() < sizeof(value) ? bytes.size() : sizeof(value));
  return value;
}

UINT16 ReadU16(const PropertyRecord &record) { return static_cast<UINT16>(ReadU32(record) & 0xFFFF); }

bool ReadFlag(const PropertyRecord &record) { return !record.Value().empty() && record.Value()[0] != 0; }

UINT8 *CopyBytes(const PropertyRecord &record, UINTN *length = nullptr) {
  if (length != nullptr) *length = record.Length;
  if (record.Length == 0) return nullptr;
  return static_cast<UINT8 *>(AllocateCopyPool(record.Length, record.Value().data()));
}

// A package GUID takes at most its 16 bytes, whatever the record says.
void CopyPackage(EFI_GUID *package, const void *data, UINTN length) {
  if (package == nullptr || data == nullptr) return;
  ZeroMem(package, kPackageGuidSize);
  CopyMem(package, data, length < kPackageGuidSize ? length : kPackageGuidSize);
}

class SlideReceiver : public CValueReceiver {
 public:
  explicit SlideReceiver(CControl *control) : control_(control) {}
  void OnValue(UINT32 id, double value) override { control_->SlideStep(id, value); }

 private:
  CControl *control_ = nullptr;
};

}  // namespace

struct ControlSlide {
  explicit ControlSlide(CControl *control)
      : Receiver(control), Animation(kSlideDurationMs, EaseLinear, &Receiver, kSlideReceiverId) {}
  SlideReceiver Receiver;
  CValueAnimation Animation;
};

CControl::CControl(CView *parentView) : CPanel(parentView) {
  contentInsetX_ = 0;
  contentInsetY_ = 0;
  fillColor_ = 0;
  borderColor_ = 0;
  cornerRadius_ = 0;
  shadowInset_ = 3;
  for (ControlImage &image : images) {
    image.Package = static_cast<EFI_GUID *>(AllocateCopyPool(kPackageGuidSize, &kBoardImagePackageGuid));
  }
  if (contentView_ != nullptr) {
    contentView_->SetX(0);
    contentView_->SetY(0);
    contentView_->SetHMargin(0);
    contentView_->SetVMargin(0);
  }
  slide_ = new ControlSlide(this);
  if (CView *view = GetView()) {
    view->SetAcceptsInput(true);
    view->SetFill(false);
    view->SetBorder(false);
    view->SetShadow(false);
  }
}

CControl::~CControl() {
  FreePoolAndNull(text_);
  FreePayload();
  FreeStateImages();
  FreePoolAndNull(greyedImageFile);
  for (ControlImage &image : images) FreePoolAndNull(image.Package);
  if (slide_ != nullptr) {
    RemoveAnimation(slide_->Animation.Timing);
    delete slide_;
    slide_ = nullptr;
  }
}

void CControl::NotifyAncestor(UINT32 code) {
  CView *view = GetView();
  for (CView *ancestor = view != nullptr ? view->GetParent() : nullptr; ancestor != nullptr;
       ancestor = ancestor->GetParent()) {
    if (ancestor->GetController() != nullptr) {
      lastNotified_ = ancestor;
      ancestor->SendCommand(code);
      return;
    }
  }
}

void CControl::ShowCursorImage(CursorImage image) {
  CRootController *root = GetRootController();
  if (root->Cursor == nullptr || root->Cursor->GetView() == nullptr) return;
  root->Cursor->GetView()->SetImageById(&kBoardImagePackageGuid, static_cast<UINT32>(image));
}

void CControl::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (hover_) return;
  hover_ = true;
  NotifyAncestor(static_cast<UINT32>(ControlCommand::Hovered));
  const bool bound = context_ != nullptr && context_ != reinterpret_cast<void *>(~UINTN{0});
  if (callback_ != nullptr && bound && GetView() != nullptr && GetView()->IsEnabled())
    ShowCursorImage(CursorImage::Hand);
}

void CControl::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  hover_ = false;
  NotifyAncestor(static_cast<UINT32>(ControlCommand::Left));
  const bool bound = context_ != nullptr && context_ != reinterpret_cast<void *>(~UINTN{0});
  if (callback_ != nullptr && bound && GetView() != nullptr && GetView()->IsEnabled())
    ShowCursorImage(CursorImage::Arrow);
}

bool CControl::OnKey(UINT32 action) {
  ControlCommand command;
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Left:
      command = ControlCommand::MoveLeft;
      break;
    case KeyAction::Right:
      command = ControlCommand::MoveRight;
      break;
    case KeyAction::Up:
      command = ControlCommand::MoveUp;
      break;
    case KeyAction::Down:
      command = ControlCommand::MoveDown;
      break;
    case KeyAction::PageUp:
      command = ControlCommand::PageUp;
      break;
    case KeyAction::PageDown:
      command = ControlCommand::PageDown;
      break;
    case KeyAction::Tab:
      command = ControlCommand::NextField;
      break;
    case KeyAction::Home:
      command = ControlCommand::First;
      break;
    case KeyAction::End:
      command = ControlCommand::Last;
      break;
    default:
      return false;
  }
  if (GetView() != nullptr) GetView()->PostCommand(static_cast<UINT32>(command));
  return true;
}

void CControl::OnFocus() {
  focus_ = true;
  gFocusedView = GetView();
  NotifyAncestor(static_cast<UINT32>(ControlCommand::FocusGained));
}

void CControl::OnBlur() {
  focus_ = false;
  NotifyAncestor(static_cast<UINT32>(ControlCommand::FocusLost));
}

void CControl::OnCommand(UINT32 code) {
  switch (static_cast<ControlCommand>(code)) {
    case ControlCommand::Activate:
    case ControlCommand::FocusGained:
    case ControlCommand::FocusLost:
      NotifyAncestor(code);
      break;
    default:
      break;
  }
}

void CControl::OnSelectionChanged() {
  if (GetView() != nullptr) selected_ = GetView()->IsSelected();
}

void CControl::ShowStateImage(int index) {
  if (images[index].ImageId != 0 && GetView() != nullptr)
    GetView()->SetImageById(images[index].Package, images[index].ImageId);
}

void CControl::ApplyProperties(const PropertyRecord *list) {
  FreeStateImages();
  properties_ = list;
  CView *view = GetView();
  if (view == nullptr) return;
  auto imageFromFile = [&](UINT8 *&field, const PropertyRecord &record) {
    FreePoolAndNull(field);
    field = CopyBytes(record);
    if (field != nullptr && record.Length >= kPackageGuidSize)
      view->SetImageById(reinterpret_cast<const EFI_GUID *>(field), 0);
  };
  auto packageOf = [&](int index, const PropertyRecord &record) {
    CopyPackage(images[index].Package, record.Value().data(), record.Length);
    ShowStateImage(index);
  };
  auto idOf = [&](int index, const PropertyRecord &record) {
    images[index].ImageId = ReadU16(record);
    ShowStateImage(index);
  };

  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    const PropertyRecord &r = *record;
    const UINT32 id = r.Id;
    const INT32 i32 = static_cast<INT32>(ReadU32(r));
    if (id >= static_cast<UINT32>(WidgetProperty::IconPackageFirst) &&
        id <= static_cast<UINT32>(WidgetProperty::IconPackageLast)) {
      CopyPackage(images[5 + id - static_cast<UINT32>(WidgetProperty::IconPackageFirst)].Package, r.Value().data(),
                  r.Length);
      continue;
    }
    if (id >= static_cast<UINT32>(WidgetProperty::IconIdFirst) &&
        id <= static_cast<UINT32>(WidgetProperty::IconIdLast)) {
      images[5 + id - static_cast<UINT32>(WidgetProperty::IconIdFirst)].ImageId = ReadU16(r);
      continue;
    }
    if (id >= static_cast<UINT32>(WidgetProperty::BorderColorFirst) &&
        id <= static_cast<UINT32>(WidgetProperty::BorderColorLast)) {
      borderColors[id - static_cast<UINT32>(WidgetProperty::BorderColorFirst)] = ReadU32(r);
      continue;
    }
    if (id >= static_cast<UINT32>(WidgetProperty::FillColorFirst) &&
        id <= static_cast<UINT32>(WidgetProperty::FillColorLast)) {
      fillColors[id - static_cast<UINT32>(WidgetProperty::FillColorFirst)] = ReadU32(r);
      continue;
    }
    switch (static_cast<WidgetProperty>(id)) {
      case WidgetProperty::X:
        view->SetX(i32);
        break;
      case WidgetProperty::Y:
        view->SetY(i32);
        break;
      case WidgetProperty::Width:
        view->SetWidth(i32);
        break;
      case WidgetProperty::Height:
        view->SetHeight(i32);
        break;
      case WidgetProperty::TextColor:
        textColor = ReadU32(r);
        view->SetForegroundColor(textColor);
        break;
      case WidgetProperty::BackgroundColor:
        backgroundColor = ReadU32(r);
        view->SetBackgroundColor(backgroundColor);
        break;
      case WidgetProperty::SpareData:
        FreePoolAndNull(spareData);
        spareData = CopyBytes(r, &spareDataLength);
        break;
      case WidgetProperty::FontGuid:
        FreePoolAndNull(fontGuid);
        fontGuid = CopyBytes(r, &fontGuidLength);
        break;
      case WidgetProperty::TextSize:
        textSize = ReadU32(r);
        break;
      case WidgetProperty::TextAlign:
        spareValue = ReadU32(r);
        break;
      case WidgetProperty::NormalImageFile:
        imageFromFile(normalImageFile, r);
        break;
      case WidgetProperty::FocusTextColor:
        focusTextColor = ReadU32(r);
        break;
      case WidgetProperty::GreyedTextColor:
        greyedTextColor = ReadU32(r);
        break;
      case WidgetProperty::HoverTextColor:
        hoverTextColor = ReadU32(r);
        break;
      case WidgetProperty::HoverFocusTextColor:
        hoverFocusTextColor = ReadU32(r);
        break;
      case WidgetProperty::HorizontalMargin:
        view->SetHMargin(i32);
        if (contentView_ != nullptr) {
          contentView_->SetHMargin(i32);
          contentView_->SetX(i32);
        }
        break;
      case WidgetProperty::VerticalMargin:
        view->SetVMargin(i32);
        if (contentView_ != nullptr) {
          contentView_->SetVMargin(i32);
          contentView_->SetY(i32);
        }
        break;
      case WidgetProperty::FocusImageFile:
        imageFromFile(focusImageFile, r);
        break;
      case WidgetProperty::HoverImageFile:
        imageFromFile(hoverImageFile, r);
        break;
      case WidgetProperty::HoverFocusImageFile:
        imageFromFile(hoverFocusImageFile, r);
        break;
      case WidgetProperty::Alpha:
        view->SetAlpha(static_cast<UINT8>(ReadU32(r) & 0xFF));
        break;
      case WidgetProperty::AutoHeight:
        view->SetAutoHeight(ReadFlag(r));
        break;
      case WidgetProperty::AutoWidth:
        view->SetAutoWidth(ReadFlag(r));
        break;
      case WidgetProperty::AutoSize:
        view->SetAutoSize(ReadFlag(r));
        break;
      case WidgetProperty::Enabled:
        view->SetEnabled(ReadFlag(r));
        break;
      case WidgetProperty::FocusBackgroundColor:
        focusBackgroundColor = ReadU32(r);
        break;
      case WidgetProperty::HoverBackgroundColor:
        hoverBackgroundColor = ReadU32(r);
        break;
      case WidgetProperty::HoverFocusBackgroundColor:
        hoverFocusBackgroundColor = ReadU32(r);
        break;
      case WidgetProperty::GreyedBackgroundColor:
        greyedBackgroundColor = ReadU32(r);
        break;
      case WidgetProperty::StripDirection:
        stripParamA = i32;
        break;
      case WidgetProperty::StripParamB:
        stripParamB = i32;
        break;
      case WidgetProperty::MarginLeft:
        marginLeft = i32;
        break;
      case WidgetProperty::MarginTop:
        marginTop = i32;
        break;
      case WidgetProperty::MarginRight:
        marginRight = i32;
        break;
      case WidgetProperty::MarginBottom:
        marginBottom = i32;
        break;
      case WidgetProperty::SpacingA:
        spacingA = i32;
        break;
      case WidgetProperty::SpacingB:
        spacingB = i32;
        break;
      case WidgetProperty::TracksSelection:
        view->SetTracksSelection(ReadFlag(r));
        break;
      case WidgetProperty::NormalImagePackage:
        packageOf(0, r);
        break;
      case WidgetProperty::FocusImagePackage:
        packageOf(1, r);
        break;
      case WidgetProperty::HoverImagePackage:
        packageOf(3, r);
        break;
      case WidgetProperty::HoverFocusImagePackage:
        packageOf(4, r);
        break;
      case WidgetProperty::NormalImageId:
        idOf(0, r);
        break;
      case WidgetProperty::FocusImageId:
        idOf(1, r);
        break;
      case WidgetProperty::HoverImageId:
        idOf(3, r);
        break;
      case WidgetProperty::HoverFocusImageId:
        idOf(4, r);
        break;
      case WidgetProperty::Fill:
        view->SetFill(ReadFlag(r));
        break;
      case WidgetProperty::Border:
        view->SetBorder(ReadFlag(r));
        break;
      case WidgetProperty::Shadow:
        view->SetShadow(ReadFlag(r));
        break;
      case WidgetProperty::PassKeysToNext:
        view->SetPassKeysToNext(ReadFlag(r));
        break;
      case WidgetProperty::SelectedTextColor:
        selectedTextColor = ReadU32(r);
        break;
      default:
        break;
    }
  }
}

void CControl::SetText(CHAR16 *text, UINTN extra) {
  FreePoolAndNull(text_);
  text_ = text;
}

void CControl::SetState(ControlState state) {
  state_ = state;
  if (CView *view = GetView()) {
    view->SetVisible(state != ControlState::Hidden);
    view->SetFocusable(state == ControlState::Normal);
  }
}

void CControl::FreePayload() {
  if (payload_ == nullptr) return;
  switch (payloadKind_) {
    case PayloadKind::Owned:
    case PayloadKind::OwnedValue:
      FreePool(payload_);
      break;
    case PayloadKind::Indirect: {
      struct IndirectPayload {
        UINT32 Header;
        UINT8 OwnsBuffer;
        void *Buffer;
      };
      auto *indirect = static_cast<IndirectPayload *>(payload_);
      if (indirect->OwnsBuffer != 0) FreePoolAndNull(indirect->Buffer);
      FreePool(payload_);
      break;
    }
    default:
      break;
  }
  payload_ = nullptr;
}

void CControl::SetPayload(void *payload) {
  if (payload == payload_) return;
  FreePayload();
  payload_ = payload;
}

void CControl::SetInteractive(bool interactive) {
  if (GetView() != nullptr) GetView()->SetEnabled(interactive);
}

void CControl::RegisterFocusable() {
  if (GetView() != nullptr && GetView()->IsEnabled())
    GetEventLoop()->BroadcastAddFocusable(GetView(), state_ == ControlState::Normal);
}

CHAR16 CControl::GetKeyChar() const { return GetEventLoop()->Key.UnicodeChar; }

UINT16 CControl::GetKeyScanCode() const { return GetEventLoop()->Key.ScanCode; }

void CControl::BroadcastNavigate(UINT32 kind, CView **out) {
  for (CKeyListener *listener : GetEventLoop()->KeyListeners) {
    if (listener != nullptr) listener->Navigate(static_cast<FocusNavigation>(kind), out);
  }
}

void CControl::BroadcastMoveFocusable(CView **views, UINT32 count) {
  for (CKeyListener *listener : GetEventLoop()->KeyListeners) {
    if (listener != nullptr) listener->MoveFocusable({views, count});
  }
}

void CControl::BroadcastInsertFocusables(CView *anchor, CView **views, UINT32 count) {
  for (CKeyListener *listener : GetEventLoop()->KeyListeners) {
    if (listener != nullptr) listener->InsertFocusables(anchor, {views, count});
  }
}

void CControl::BroadcastRemoveFocusables(CView *anchor, CView **views, UINT32 count) {
  for (CKeyListener *listener : GetEventLoop()->KeyListeners) {
    if (listener != nullptr) listener->RemoveFocusables(anchor, {views, count});
  }
}

const void *CControl::GetLastKeyData(bool requireKeyCode) const {
  CEventLoop *loop = GetEventLoop();
  if (requireKeyCode && loop->KeyCode == nullptr) return nullptr;
  return &loop->Key;
}

VisualState CControl::CurrentVisualState() const {
  if (state_ == ControlState::Greyed) return VisualState::Greyed;
  if (hover_ && focus_) return VisualState::HoverFocus;
  if (hover_) return VisualState::Hover;
  if (focus_) return VisualState::Focus;
  return VisualState::Normal;
}

void CControl::UpdateVisuals() {
  const auto index = static_cast<UINT32>(CurrentVisualState());
  CView *view = GetView();
  if (borderColors[index] != 0 && borderColors[index] != borderColor_) {
    borderColor_ = borderColors[index];
    if (view != nullptr) view->MarkDirty();
  }
  if (fillColors[index] != 0 && fillColors[index] != fillColor_) {
    fillColor_ = fillColors[index];
    if (view != nullptr) view->MarkDirty();
  }
}

void CControl::FreeStateImages() {
  FreePoolAndNull(spareData);
  spareDataLength = 0;
  FreePoolAndNull(normalImageFile);
  FreePoolAndNull(hoverImageFile);
  FreePoolAndNull(hoverFocusImageFile);
  FreePoolAndNull(focusImageFile);
  FreePoolAndNull(fontGuid);
  fontGuidLength = 0;
}

void CControl::SlideStep(UINT32 id, double value) {
  if (slideView == nullptr) return;
  slideView->SetX(static_cast<INT32>(slideStartX + (slideEndX - slideStartX) * value));
  slideView->SetY(static_cast<INT32>(slideStartY + (slideEndY - slideStartY) * value));
}

void CControl::StartSlide() {
  if (slide_ != nullptr) StartAnimation(slide_->Animation.Timing);
}

namespace {

void StoreImageData(CControl *control, int index, UINT8 *&file, UINTN length, const void *data, UINT16 imageId) {
  if (imageId != 0) {
    CopyPackage(control->images[index].Package, data, length);
    control->images[index].ImageId = imageId;
    return;
  }
  FreePoolAndNull(file);
  if (data != nullptr && length != 0) file = static_cast<UINT8 *>(AllocateCopyPool(length, data));
}

}  // namespace

void SetItemPrimaryData(CControl *control, UINTN length, const void *data, UINT16 imageId) {
  StoreImageData(control, 0, control->normalImageFile, length, data, imageId);
}

void SetItemSecondaryData(CControl *control, UINTN length, const void *data, UINT16 imageId) {
  StoreImageData(control, 1, control->focusImageFile, length, data, imageId);
}

void SetItemTertiaryData(CControl *control, UINTN length, const void *data, UINT16 imageId) {
  StoreImageData(control, 3, control->hoverImageFile, length, data, imageId);
}

void SetItemExtraData(CControl *control, UINTN length, const void *data) {
  FreePoolAndNull(control->fontGuid);
  control->fontGuidLength = 0;
  if (data == nullptr || length == 0) return;
  control->fontGuid = static_cast<UINT8 *>(AllocateCopyPool(length, data));
  if (control->fontGuid != nullptr) control->fontGuidLength = length;
}

void AnimateChildAlignment(CControl *control, CView *target, CView *container, CView *reference, INT32 margin,
                           UINT32 axis, UINT32 kind) {
  if (control == nullptr || target == nullptr || container == nullptr || reference == nullptr) return;
  control->slideView = target;
  control->slideStartX = control->slideEndX = target->GetX();
  control->slideStartY = control->slideEndY = target->GetY();
  constexpr UINT32 kVertical = 0, kHorizontal = 1, kAtStart = 1, kAtEnd = 2;
  if (kind == kAtStart && axis == kVertical) {
    control->slideEndY = target->GetY() + margin + reference->GetAbsoluteY() - container->GetAbsoluteY();
  } else if (kind == kAtStart && axis == kHorizontal) {
    control->slideEndX = target->GetX() + margin + reference->GetAbsoluteX() - container->GetAbsoluteX();
  } else if (kind == kAtEnd && axis == kVertical) {
    control->slideEndY = target->GetY() + reference->GetAbsoluteY() + reference->GetHeight() - margin -
                         container->GetAbsoluteY() - container->GetHeight();
  } else if (kind == kAtEnd && axis == kHorizontal) {
    control->slideEndX = target->GetX() + reference->GetAbsoluteX() + reference->GetWidth() - margin -
                         container->GetAbsoluteX() - container->GetWidth();
  }
  control->StartSlide();
}

void PlaceChildByAlignment(CControl *control, CView *target, CView *container, CView *reference, INT32 margin,
                           UINT32 axis, UINT32 kind) {
  if (control == nullptr || target == nullptr || container == nullptr || reference == nullptr) return;
  constexpr UINT32 kAtStart = 1, kAtEnd = 2;
  INT32 y = 0;
  if (kind == kAtStart)
    y = margin + target->GetY() - container->GetAbsoluteY() + reference->GetAbsoluteY();
  else if (kind == kAtEnd)
    y = target->GetY() + reference->GetHeight() - margin - container->GetAbsoluteY() - container->GetHeight() +
        reference->GetAbsoluteY();
  else
    return;
  control->slideView = target;
  control->slideStartY = target->GetY();
  control->slideEndY = y;
  target->SetY(y);
}
