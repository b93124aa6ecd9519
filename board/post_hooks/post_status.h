// The board's POST status protocol and the platform security state that
// the boot password hook reads, both set up at driver entry.
#pragma once

#include "platform/uefi/protocols/board_policy.h"
#include "platform/uefi/protocols/post_status.h"

// Located at driver entry; NULL when the platform has none.
extern PLATFORM_SECURITY_STATE_PROTOCOL *gPlatformSecurityState;

EFI_STATUS EFIAPI GetPostKeyStatus(UINT8 *EnterSetup, UINT32 *BootFlow);
// Stops the engine's POST key timer through the protocol.
EFI_STATUS EFIAPI BoardStopPostKeyTimer();
