#include "board/post_hooks/post_status.h"

#include "engine/core/board_hooks.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_hot_keys.h"
#include "platform/services.h"

PLATFORM_SECURITY_STATE_PROTOCOL *gPlatformSecurityState = nullptr;

namespace {

void EFIAPI DoNothing() {}

POST_STATUS_PROTOCOL gPostStatus = {GetPostKeyStatus, BoardStopPostKeyTimer, DoNothing};
EFI_HANDLE gPostStatusHandle = nullptr;

}  // namespace

EFI_STATUS EFIAPI GetPostKeyStatus(UINT8 *EnterSetup, UINT32 *BootFlow) {
  if (EnterSetup == nullptr || BootFlow == nullptr) return EFI_INVALID_PARAMETER;
  HookCheckPostKeys();
  *EnterSetup = gEnterSetup;
  *BootFlow = gBootFlow;
  return gEnterSetup != 0 || gBootFlow != 0 ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI BoardStopPostKeyTimer() {
  StopPostKeyTimer();
  return EFI_SUCCESS;
}

void InstallPostStatusProtocol() {
  gPostStatusHandle = nullptr;
  if (EFI_ERROR(gBS->InstallProtocolInterface(&gPostStatusHandle, &gPostStatusProtocolGuid, EFI_NATIVE_INTERFACE,
                                              &gPostStatus)))
    gPostStatusHandle = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPlatformSecurityStateProtocolGuid, nullptr,
                                    reinterpret_cast<void **>(&gPlatformSecurityState))))
    gPlatformSecurityState = nullptr;
}

void UninstallPostStatusProtocol() {
  if (gPostStatusHandle != nullptr)
    gBS->UninstallProtocolInterface(gPostStatusHandle, &gPostStatusProtocolGuid, &gPostStatus);
  gPostStatusHandle = nullptr;
  gPlatformSecurityState = nullptr;
}
