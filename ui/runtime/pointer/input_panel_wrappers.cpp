// The input panel's Graphics Output and pointer members.
#include "ui/runtime/pointer/input_panel_wrappers.h"

#include "engine/core/console_notify.h"
#include "ui/runtime/pointer/input_panel_bridge.h"
#include "ui/runtime/pointer/input_panel_window.h"
#include "ui/runtime/views/view.h"

EFI_STATUS EFIAPI InputPanelQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, UINT32 ModeNumber, UINTN *SizeOfInfo,
                                      EFI_GRAPHICS_OUTPUT_MODE_INFORMATION **Info) {
  if (gGop == nullptr) return EFI_NOT_FOUND;
  return gGop->QueryMode(gGop, ModeNumber, SizeOfInfo, Info);
}

EFI_STATUS EFIAPI InputPanelSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, UINT32 ModeNumber) {
  if (gGop == nullptr) return EFI_NOT_FOUND;
  return gGop->SetMode(gGop, ModeNumber);
}

EFI_STATUS EFIAPI InputPanelBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL *This, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *BltBuffer,
                                EFI_GRAPHICS_OUTPUT_BLT_OPERATION BltOperation, UINTN SourceX, UINTN SourceY,
                                UINTN DestinationX, UINTN DestinationY, UINTN Width, UINTN Height, UINTN Delta) {
  if (gInputPanelWindow == nullptr || gInputPanelView == nullptr || gInputPanelWindow->InnerView() == nullptr)
    return EFI_NOT_FOUND;
  auto *pixels = reinterpret_cast<UINT32 *>(BltBuffer);
  switch (BltOperation) {
    case EfiBltVideoToBltBuffer:
      gInputPanelWindow->CopyOut(pixels, SourceX, SourceY, DestinationX, DestinationY, Width, Height, Delta);
      break;
    case EfiBltBufferToVideo:
      if (pixels == nullptr) {
        gInputPanelView->SetVisible(false);
        break;
      }
      if (!gInputPanelView->IsVisible()) gInputPanelView->SetVisible(true);
      gInputPanelWindow->CopyIn(pixels, SourceX, SourceY, DestinationX, DestinationY, Width, Height, Delta);
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI InputPanelGetPointerState(CORE_POINTER_PROTOCOL *This, INT32 *X, INT32 *Y, INT32 *Buttons) {
  if (gInputPanel == nullptr) return EFI_SUCCESS;
  if (gInputPanel->Active == 0) return EFI_UNSUPPORTED;
  if (gCorePointer == nullptr) return EFI_NOT_READY;
  INT32 x = 0;
  INT32 y = 0;
  INT32 buttons = 0;
  const EFI_STATUS status = gCorePointer->GetPosition(gCorePointer, &x, &y, &buttons);
  if (EFI_ERROR(status)) return status;
  const bool inside = InputPanelClaims(x, y);
  if (X != nullptr) *X = inside ? x : 0;
  if (Y != nullptr) *Y = inside ? y : 0;
  if (Buttons != nullptr) *Buttons = inside ? buttons : 0;
  return inside ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI InputPanelPointerQuery(CORE_POINTER_PROTOCOL *This, UINT32 *Value) {
  if (gInputPanel == nullptr) return EFI_SUCCESS;
  if (gInputPanel->Active == 0) return EFI_UNSUPPORTED;
  if (gCorePointer == nullptr) return EFI_NOT_READY;
  INT32 x = 0;
  INT32 y = 0;
  INT32 third = 0;
  const EFI_STATUS status = gCorePointer->GetPosition(gCorePointer, &x, &y, &third);
  if (EFI_ERROR(status)) return status;
  if (InputPanelClaims(x, y)) return gCorePointer->GetButton(gCorePointer, Value);
  if (Value != nullptr) *Value = 0;
  return EFI_NOT_READY;
}
