#include "reference_board/pointer/core_pointer.h"

#include "platform/services.h"
#include "reference_board/pointer/pointer_state.h"
#include "reference_board/pointer/usb_pointers.h"

namespace board {
namespace {

// USB reports change the state at the USB stack's level; reads block them
// meanwhile.
inline constexpr EFI_TPL kReportTpl = TPL_NOTIFY;

struct CorePointerService {
  CORE_POINTER_PROTOCOL Protocol{};
  PointerState State{};
  PointerMode Mode = PointerMode::Absolute;
  EFI_HANDLE Handle = nullptr;
};

CorePointerService gService;

class ReportGuard {
 public:
  ReportGuard() : old_(gBS->RaiseTPL(kReportTpl)) {}
  ~ReportGuard() { gBS->RestoreTPL(old_); }
  ReportGuard(const ReportGuard &) = delete;
  ReportGuard &operator=(const ReportGuard &) = delete;

 private:
  EFI_TPL old_ = TPL_APPLICATION;
};

EFI_STATUS EFIAPI Succeed(CORE_POINTER_PROTOCOL *This) { return EFI_SUCCESS; }

EFI_STATUS EFIAPI SetArea(CORE_POINTER_PROTOCOL *This, UINT32 x0, UINT32 y0, UINT32 x1, UINT32 y1) {
  if (x1 <= x0 || y1 <= y0) return EFI_INVALID_PARAMETER;
  ReportGuard guard;
  gService.State.SetArea(
      PointerArea{static_cast<INT32>(x0), static_cast<INT32>(y0), static_cast<INT32>(x1), static_cast<INT32>(y1)});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(CORE_POINTER_PROTOCOL *This, INT32 *x, INT32 *y, INT32 *z) {
  if (x == nullptr || y == nullptr) return EFI_INVALID_PARAMETER;
  ReportGuard guard;
  *x = gService.State.X();
  *y = gService.State.Y();
  if (z != nullptr) *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(CORE_POINTER_PROTOCOL *This, UINT32 mode) {
  switch (static_cast<PointerMode>(mode)) {
    case PointerMode::Off:
    case PointerMode::Relative:
    case PointerMode::Absolute:
      gService.Mode = static_cast<PointerMode>(mode);
      return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI GetButton(CORE_POINTER_PROTOCOL *This, UINT32 *code) {
  if (code == nullptr) return EFI_INVALID_PARAMETER;
  ReportGuard guard;
  // Read even while off, so that a click made then is not acted on later.
  const UINT32 taken = gService.State.TakeButtonCode();
  *code = gService.Mode == PointerMode::Off ? kNoButtonCode : taken;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetInputMode(CORE_POINTER_PROTOCOL *This, UINT32 mode) { return EFI_SUCCESS; }

// Nothing on this board puts an input panel in front of the pointer.
BOOLEAN EFIAPI IsBusy(CORE_POINTER_PROTOCOL *This) { return FALSE; }

void FillProtocol(CORE_POINTER_PROTOCOL &protocol) {
  protocol.Reserved0 = Succeed;
  protocol.Refresh = Succeed;
  protocol.SetArea = SetArea;
  protocol.Enable = Succeed;
  protocol.Disable = Succeed;
  protocol.Reserved5 = Succeed;
  protocol.GetPosition = GetPosition;
  protocol.Reserved7 = Succeed;
  protocol.SetMode = SetMode;
  protocol.GetButton = GetButton;
  protocol.Reserved10 = Succeed;
  protocol.Reserved11 = Succeed;
  protocol.Hide = Succeed;
  protocol.Reserved13 = Succeed;
  protocol.Reserved14 = Succeed;
  protocol.Reserved15 = Succeed;
  protocol.SetInputMode = SetInputMode;
  protocol.Reserved17 = Succeed;
  protocol.Reserved18 = Succeed;
  protocol.IsBusy = IsBusy;
  protocol.Poll = Succeed;
}

}  // namespace

CORE_POINTER_PROTOCOL *CorePointer() { return &gService.Protocol; }

}  // namespace board

using namespace board;

EFI_STATUS EFIAPI CorePointerEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  FillProtocol(gService.Protocol);
  EFI_STATUS status = gBS->InstallProtocolInterface(&gService.Handle, &gCorePointerProtocolGuid, EFI_NATIVE_INTERFACE,
                                                    &gService.Protocol);
  if (EFI_ERROR(status)) return status;
  AttachUsbPointers(gService.State);
  // Without the watch only the pointers present now are read; the protocol
  // still answers.
  WatchForUsbPointers(gService.State);
  return EFI_SUCCESS;
}
