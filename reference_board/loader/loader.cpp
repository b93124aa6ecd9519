#include "reference_board/loader/loader.h"

#include "platform/print.h"
#include "platform/services.h"
#include "reference_board/loader/board_volume.h"
#include "reference_board/loader/boot_options.h"
#include "reference_board/loader/connect.h"
#include "reference_board/loader/post_manager.h"
#include "reference_board/loader/trace.h"
#include "reference_board/loader/volume_dispatch.h"

namespace board {
namespace {

inline constexpr UINTN kWatchdogOff = 0;

EFI_STATUS LoadBoardDrivers() {
  EFI_DXE_SERVICES *dxe = FindDxeServices();
  if (dxe == nullptr) return EFI_NOT_FOUND;
  const EFI_STATUS status =
      DispatchVolume(*dxe, std::span<const UINT8>(gBoardVolume, static_cast<UINTN>(gBoardVolumeSize)));
  TraceStatus("Board: volume dispatched", status);
  if (EFI_ERROR(status)) return status;
  ConnectAllControllers();
  // Connecting may have brought volumes of drivers that wait for devices.
  dxe->Dispatch();
  return EFI_SUCCESS;
}

void MakeBootOptions() {
  BootOptionsSummary summary;
  const EFI_STATUS status = RefreshBootOptions(summary);
  CHAR8 line[120];
  AsciiSPrint(line, sizeof(line), "Board: boot options for %ld disks, %ld new, %ld dropped", summary.Disks,
              summary.Created, summary.Dropped);
  Trace(line);
  TraceStatus("Board: boot options written", status);
}

EFI_STATUS Handshake() {
  PostManagerHandshake *postManager = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&kPostManagerProtocolGuid, nullptr, reinterpret_cast<void **>(&postManager));
  if (EFI_ERROR(status)) {
    TraceStatus("Board: post manager not found", status);
    return status;
  }
  status = postManager->Handshake();
  TraceStatus("Board: handshake returned", status);
  return status;
}

}  // namespace
}  // namespace board

using namespace board;

EFI_STATUS EFIAPI BoardLoaderMain(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  Trace("Board: loader entry");
  EFI_STATUS status = LoadBoardDrivers();
  if (EFI_ERROR(status)) {
    TraceStatus("Board: board drivers not loaded, back to the firmware's boot manager", status);
    return status;
  }
  MakeBootOptions();
  gBS->SetWatchdogTimer(kWatchdogOff, 0, 0, nullptr);
  status = Handshake();
  if (EFI_ERROR(status)) Trace("Board: back to the firmware's boot manager");
  return status;
}
