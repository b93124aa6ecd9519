// The platform's security state as this board reports it: the boot
// password is never waived and never forced, so the driver asks for it
// whenever one is installed.
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"
#include "platform/uefi/system_table.h"

namespace {

PLATFORM_SECURITY_STATE_PROTOCOL gState{};

}  // namespace

EFI_STATUS EFIAPI SecurityStateEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  EFI_HANDLE handle = nullptr;
  return gBS->InstallProtocolInterface(&handle, &gPlatformSecurityStateProtocolGuid, EFI_NATIVE_INTERFACE, &gState);
}
