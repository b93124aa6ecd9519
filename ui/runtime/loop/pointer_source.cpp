#include "ui/runtime/loop/pointer_source.h"

namespace {

constexpr UINT32 kNoButton = 0;

UINT32 ReadButton(CORE_POINTER_PROTOCOL *pointer) {
  UINT32 code = kNoButton;
  if (pointer->GetButton(pointer, &code) != EFI_SUCCESS) return kNoButton;
  return code;
}

void FillButtons(UINT32 code, PointerState &state) {
  switch (static_cast<CorePointerButton>(code)) {
    case CorePointerButton::Left:
      state.Left = true;
      break;
    case CorePointerButton::Right:
      state.Right = true;
      break;
    case CorePointerButton::Middle:
      state.Middle = true;
      break;
    case CorePointerButton::WheelUp:
      state.WheelUp = true;
      break;
    case CorePointerButton::WheelDown:
      state.WheelDown = true;
      break;
  }
}

}  // namespace

CPointerSource::CPointerSource(CORE_POINTER_PROTOCOL *pointer) : pointer_(pointer) {
  if (pointer_ == nullptr) return;
  pointer_->Refresh(pointer_);
  INT32 x = 0, y = 0, z = 0;
  if (pointer_->GetPosition(pointer_, &x, &y, &z) == EFI_SUCCESS) {
    lastX_ = static_cast<UINT32>(x);
    lastY_ = static_cast<UINT32>(y);
  }
  lastButton_ = ReadButton(pointer_);
}

EFI_STATUS CPointerSource::GetState(PointerState &state) {
  if (pointer_ == nullptr) return EFI_DEVICE_ERROR;
  pointer_->Refresh(pointer_);
  INT32 rawX = 0, rawY = 0, rawZ = 0;
  pointer_->GetPosition(pointer_, &rawX, &rawY, &rawZ);
  const UINT32 x = static_cast<UINT32>(rawX);
  const UINT32 y = static_cast<UINT32>(rawY);

  state = PointerState{};
  state.X = x;
  state.Y = y;
  if (overlay_ != nullptr && overlay_->ClaimsPoint(x, y)) {
    lastX_ = x;
    lastY_ = y;
    lastButton_ = kNoButton;
    return EFI_SUCCESS;
  }

  const UINT32 button = ReadButton(pointer_);
  if (x == lastX_ && y == lastY_ && button == lastButton_) return EFI_NOT_READY;
  lastX_ = x;
  lastY_ = y;
  lastButton_ = button;
  FillButtons(button, state);
  return EFI_SUCCESS;
}
