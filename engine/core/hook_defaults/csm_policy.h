// The legacy-boot (CSM) policy that setup keeps in line with secure boot:
// what the stored settings were when setup started, and the boot-policy
// bytes of the cached "Setup" settled when the platform announces that
// setup's values are being saved.
#pragma once

#include "platform/uefi/types.h"

// Announced by the platform when setup's values are about to be stored.
inline constexpr EFI_GUID kSetupSaveNotifyProtocolGuid = {
    0xF7AE935C, 0xE0CF, 0x42C6, {0xA6, 0x34, 0xE9, 0x2D, 0x73, 0xAE, 0xB1, 0x07}};

// "Setup" byte 593 as stored when setup started (CsmMode::Enabled when the
// variable could not be read), and whether "ForceCsmEnable" existed.
extern UINT8 gStoredCsmByte;
extern bool gForceCsmPresent;

// Of the hook raised when the setup data is ready.
void ReadCsmPolicyFlags();

// The notify of the first save announcement of a session: its event is
// closed, so later saves of the session leave the bytes alone.
void EFIAPI SyncBootPolicyOnSetupReady(EFI_EVENT event, void *context);
