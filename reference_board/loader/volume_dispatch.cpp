#include "reference_board/loader/volume_dispatch.h"

#include "platform/memory.h"
#include "platform/services.h"

namespace board {
namespace {

inline constexpr UINTN kPageSize = 4096;

}  // namespace

EFI_DXE_SERVICES *FindDxeServices() {
  for (UINTN i = 0; i < gST->NumberOfTableEntries; ++i) {
    const EFI_CONFIGURATION_TABLE &entry = gST->ConfigurationTable[i];
    if (entry.VendorGuid == gEfiDxeServicesTableGuid) return static_cast<EFI_DXE_SERVICES *>(entry.VendorTable);
  }
  return nullptr;
}

EFI_STATUS DispatchVolume(EFI_DXE_SERVICES &dxe, std::span<const UINT8> volume) {
  if (volume.empty()) return EFI_NOT_FOUND;
  const UINTN pages = (volume.size() + kPageSize - 1) / kPageSize;
  EFI_PHYSICAL_ADDRESS address = 0;
  EFI_STATUS status = gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &address);
  if (EFI_ERROR(status)) return status;
  void *copy = reinterpret_cast<void *>(static_cast<UINTN>(address));
  CopyMem(copy, volume.data(), volume.size());

  EFI_HANDLE volumeHandle = nullptr;
  status = dxe.ProcessFirmwareVolume(copy, volume.size(), &volumeHandle);
  if (EFI_ERROR(status)) {
    gBS->FreePages(address, pages);
    return status;
  }
  return dxe.Dispatch();
}

}  // namespace board
