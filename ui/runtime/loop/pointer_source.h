// The adapter through which the event loop reads the firmware core's
// pointer protocol: a new sample when the position or the button changed,
// nothing otherwise.
#pragma once

#include "platform/uefi/protocols/console.h"
#include "ui/runtime/loop/pointer_state.h"

// Something drawn over the screen that takes the pointer where it lies
// (the input panel of an entry box): such points reach no view.
class CPointerOverlay {
 public:
  virtual ~CPointerOverlay() = default;
  virtual bool ClaimsPoint(UINT32 x, UINT32 y) = 0;
};

class CPointerSource {
 public:
  // Reads the current position and button into the remembered sample.
  explicit CPointerSource(CORE_POINTER_PROTOCOL *pointer);

  // EFI_SUCCESS with a new sample, EFI_NOT_READY when nothing changed,
  // EFI_DEVICE_ERROR without a pointer.
  EFI_STATUS GetState(PointerState &state);

  CORE_POINTER_PROTOCOL *Pointer() const { return pointer_; }
  void SetOverlay(CPointerOverlay *overlay) { overlay_ = overlay; }

 private:
  CORE_POINTER_PROTOCOL *pointer_ = nullptr;
  CPointerOverlay *overlay_ = nullptr;
  UINT32 lastButton_ = 0;
  UINT32 lastX_ = 0;
  UINT32 lastY_ = 0;
};
