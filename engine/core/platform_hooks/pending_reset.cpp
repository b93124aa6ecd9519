#include "engine/core/platform_hooks/pending_reset.h"

#include "platform/hardware.h"
#include "platform/services.h"

void HandlePendingReset() {
  PendingResetRequest *request = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&kPendingResetProtocolGuid, nullptr, reinterpret_cast<void **>(&request))) ||
      request == nullptr || request->Pending == 0)
    return;
  request->Pending = 0;
  gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(request->ResetType), EFI_SUCCESS, 0, nullptr);
  // ResetSystem does not come back; should a platform's do so, the engine
  // stays here rather than run on as if no reset were asked for.
  for (;;) CpuPause();
}
