// The driver's POST status protocol: other drivers poll the POST hot keys
// through it and stop the wait for them.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gPostStatusProtocolGuid = {
    0x42544F90, 0xB0C2, 0x42F2, {0x88, 0x4D, 0x27, 0x69, 0xAE, 0x65, 0x99, 0xC5}};

struct POST_STATUS_PROTOCOL {
  // Polls the POST keys once and reports the setup request and boot flow;
  // EFI_SUCCESS when either is nonzero, else EFI_NOT_READY.
  EFI_STATUS(EFIAPI *GetPostKeyStatus)(UINT8 *EnterSetup, UINT32 *BootFlow);
  // Stops the POST key timer, which ends the wait for the keys.
  EFI_STATUS(EFIAPI *StopPostKeyTimer)();
  void(EFIAPI *Reserved)();  // does nothing
};
static_assert(sizeof(POST_STATUS_PROTOCOL) == 24);
