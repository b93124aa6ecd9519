// The end-of-POST handshake: the platform's boot code hands over here, and
// the engine decides between setup and boot and carries it out, honouring
// the boot-flow requests left by hot keys and other modules.
#pragma once

#include "engine/core/boot/boot_flow.h"

extern UINT64 gHandshakeDepth;
extern UINT8 gEnterSetup;
extern UINT8 gBootFlowBlocked;
extern UINTN gBootFlowStartPage;

inline constexpr UINTN kNoStartPage = ~UINTN{0};

// Slot 0 of the post-manager protocol.
EFI_STATUS EFIAPI PostMgrHandshake();
EFI_STATUS ResetBootFlow();
EFI_STATUS HandleBootFlowRequest();
EFI_STATUS BootDefaultRemovableFile();
