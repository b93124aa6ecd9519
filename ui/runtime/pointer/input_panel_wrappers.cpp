// The input panel's Graphics Output and pointer members.
#include "ui/runtime/pointer/input_panel_wrappers.h"

#include "engine/core/console_notify.h"
#include "ui/runtime/pointer/input_panel_bridge.h"
#include "ui/runtime/pointer/input_panel_window.h"
#include "ui/runtime/views/view.h"

// The real protocol is called with its own pointer, not with This, which is our wrapper.
EFI_STATUS EFIAPI InputPanelQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, UINT32 ModeNumber, UINTN *SizeOfInfo,
                                      EFI_GRAPHICS_OUTPUT_MODE_INFORMATION **Info) {
  if (gGop == nullptr) return EFI_NOT_FOUND;
  return gGop->QueryMode(gGop, ModeNumber, SizeOfInfo, Info);
}

// A mode change by the panel is passed on and reaches the real display, not just the window.
EFI_STATUS EFIAPI InputPanelSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, UINT32 ModeNumber) {
  if (gGop == nullptr) return EFI_NOT_FOUND;
  return gGop->SetMode(gGop, ModeNumber);
}

EFI_STATUS EFIAPI InputPanelBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *BltBuffer,
                                EFI_GRAPHICS_OUTPUT_BLT_OPERATION BltOperation, UINTN SourceX, UINTN SourceY,
                                UINTN DestinationX, UINTN DestinationY, UINTN Width, UINTN Height, UINTN Delta) {
  // Between the loss of a page layer and the next OpenInputPanel there is no window to draw into,
  // and the panel is told so.
  if (gInputPanelWindow == nullptr || gInputPanelView == nullptr || gInputPanelWindow->InnerView() == nullptr)
    return EFI_NOT_FOUND;
  auto *pixels = reinterpret_cast<UINT32 *>(BltBuffer);
  switch (BltOperation) {
    // Reads come from the window's copy of the picture, not from the screen.
    case EfiBltVideoToBltBuffer:
      gInputPanelWindow->CopyOut(pixels, SourceX, SourceY, DestinationX, DestinationY, Width, Height, Delta);
      break;
    case EfiBltBufferToVideo:
      // A null buffer is taken as a request to hide the window; no pixels are copied.
      if (pixels == nullptr) {
        gInputPanelView->SetVisible(false);
        break;
      }
      // Drawing brings a hidden window back, so the panel can hide and show it through Blt alone.
      if (!gInputPanelView->IsVisible()) gInputPanelView->SetVisible(true);
      gInputPanelWindow->CopyIn(pixels, SourceX, SourceY, DestinationX, DestinationY, Width, Height, Delta);
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

namespace {

// Where the real pointer is, for the panel's own pointer members. Without a
// panel they report success and nothing else; with the panel hidden, or
// without the core pointer, they fail as the status says.
struct PanelPointerRead {
  // Read is true only when a position was obtained; otherwise the callers return Status as it is
  // and leave their outputs untouched. Success without Read therefore means that there is no
  // panel.
  EFI_STATUS Status = EFI_SUCCESS;
  bool Read = false;
  INT32 X = 0;
  INT32 Y = 0;
  INT32 Buttons = 0;
};

PanelPointerRead ReadPanelPointer() {
  PanelPointerRead read;
  if (gInputPanel == nullptr) return read;
  if (gInputPanel->Active == 0) {
    read.Status = EFI_UNSUPPORTED;
    return read;
  }
  if (gCorePointer == nullptr) {
    read.Status = EFI_NOT_READY;
    return read;
  }
  read.Status = gCorePointer->GetPosition(gCorePointer, &read.X, &read.Y, &read.Buttons);
  read.Read = !EFI_ERROR(read.Status);
  return read;
}

}  // namespace

EFI_STATUS EFIAPI InputPanelGetPointerState(CORE_POINTER_PROTOCOL *This, INT32 *X, INT32 *Y, INT32 *Buttons) {
  const PanelPointerRead read = ReadPanelPointer();
  if (!read.Read) return read.Status;
  // Outside the picture, or during a drag of the window, the panel gets zeros and EFI_NOT_READY
  // rather than the real position. Inside, it gets screen coordinates, not ones relative to its
  // picture. Each output may be null.
  const bool inside = InputPanelClaims(read.X, read.Y);
  if (X != nullptr) *X = inside ? read.X : 0;
  if (Y != nullptr) *Y = inside ? read.Y : 0;
  if (Buttons != nullptr) *Buttons = inside ? read.Buttons : 0;
  return inside ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI InputPanelPointerQuery(CORE_POINTER_PROTOCOL *This, UINT32 *Value) {
  const PanelPointerRead read = ReadPanelPointer();
  if (!read.Read) return read.Status;
  // Read being true also proves that gCorePointer is set, so it needs no second test. The real
  // pointer's answer is passed on only for a point the panel claims; elsewhere the value is zero
  // and the status EFI_NOT_READY.
  if (InputPanelClaims(read.X, read.Y)) return gCorePointer->GetButton(gCorePointer, Value);
  if (Value != nullptr) *Value = 0;
  return EFI_NOT_READY;
}
