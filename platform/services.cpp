// The image's recorded handles and service tables.
#include "platform/services.h"

EFI_HANDLE gImageHandle = nullptr;
EFI_SYSTEM_TABLE *gST = nullptr;
EFI_BOOT_SERVICES *gBS = nullptr;
EFI_RUNTIME_SERVICES *gRT = nullptr;

void RecordImageServices(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  if (gST != nullptr || systemTable == nullptr) return;
  gImageHandle = imageHandle;
  gST = systemTable;
  gBS = systemTable->BootServices;
  gRT = systemTable->RuntimeServices;
}
