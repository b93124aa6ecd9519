// The TPM information of a board without a TPM: every byte of the record
// is 0, which reports no device, no enabled feature and no PCR bank.
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"
#include "platform/uefi/system_table.h"

namespace {

constexpr UINT8 kNoTpm[kTpmInformationSize] = {};
TPM_INFORMATION_PROTOCOL gInformation = {kNoTpm};

}  // namespace

EFI_STATUS EFIAPI TpmInformationEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  EFI_HANDLE handle = nullptr;
  return gBS->InstallProtocolInterface(&handle, &gTpmInformationProtocolGuid, EFI_NATIVE_INTERFACE, &gInformation);
}
