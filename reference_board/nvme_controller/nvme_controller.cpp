// The board's NVMe controller protocol over the machine's own NVMe
// controllers: each controller whose bus driver publishes NVM Express Pass
// Thru on its PCI function gets the protocol beside it, as it appears, so
// that the setup's tools find the drives the board offers them. Their
// commands go through that pass thru.
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/nvme_pass_thru.h"
#include "platform/uefi/protocols/pci_io.h"
#include "reference_board/common/debug_port.h"

namespace board {
namespace {

inline constexpr UINTN kMaxControllers = 8;

BoardNvmeControllerProtocol gControllers[kMaxControllers];
UINTN gControllerCount = 0;
EFI_EVENT gPassThruArrival = nullptr;
void *gPassThruRegistration = nullptr;

bool Marked(EFI_HANDLE handle) {
  void *marker = nullptr;
  return !EFI_ERROR(gBS->HandleProtocol(handle, &gBoardNvmeControllerProtocolGuid, &marker));
}

void Mark(EFI_HANDLE handle) {
  if (gControllerCount == kMaxControllers || Marked(handle)) return;
  EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *passThru = nullptr;
  void *pci = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiNvmExpressPassThruProtocolGuid, reinterpret_cast<void **>(&passThru))))
    return;
  // Only a PCI controller: a pass thru on another kind of handle is no
  // controller of the board.
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiPciIoProtocolGuid, &pci))) return;
  BoardNvmeControllerProtocol &controller = gControllers[gControllerCount];
  controller.SlotNumber = static_cast<UINT32>(gControllerCount);
  controller.PassThru = passThru;
  if (EFI_ERROR(
          gBS->InstallProtocolInterface(&handle, &gBoardNvmeControllerProtocolGuid, EFI_NATIVE_INTERFACE, &controller)))
    return;
  ++gControllerCount;
  WriteDebugLine("Board: NVMe controller offered to the setup's tools");
}

void MarkControllers() {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(
          gBS->LocateHandleBuffer(ByProtocol, &gEfiNvmExpressPassThruProtocolGuid, nullptr, &count, handles.out())))
    return;
  for (UINTN i = 0; i < count; ++i) Mark(handles[i]);
}

void EFIAPI OnPassThruArrival(EFI_EVENT, void *) { MarkControllers(); }

}  // namespace
}  // namespace board

using namespace board;

EFI_STATUS EFIAPI NvmeControllerEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  MarkControllers();
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnPassThruArrival, nullptr, &gPassThruArrival);
  if (EFI_ERROR(status)) return EFI_SUCCESS;
  status = gBS->RegisterProtocolNotify(&gEfiNvmExpressPassThruProtocolGuid, gPassThruArrival, &gPassThruRegistration);
  if (EFI_ERROR(status)) {
    gBS->CloseEvent(gPassThruArrival);
    gPassThruArrival = nullptr;
  }
  return EFI_SUCCESS;
}
