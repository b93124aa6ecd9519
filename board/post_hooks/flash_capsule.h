// The firmware image that the previous boot handed over in a capsule, for
// the flash tool of a flash-update boot.
#pragma once

#include "platform/uefi/types.h"

// {4A3CA68B-7723-48FB-803D-578CC1FEC44D}: the board's firmware-image capsule.
inline constexpr EFI_GUID kFirmwareImageCapsuleGuid = {
    0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}};
// {03717610-9394-53CC-A35C-104411AE25C0}: a capsule that wraps another one.
inline constexpr EFI_GUID kWrapperCapsuleGuid = {
    0x03717610, 0x9394, 0x53CC, {0xA3, 0x5C, 0x10, 0x44, 0x11, 0xAE, 0x25, 0xC0}};

// Walks the capsule HOBs in order; a wrapper capsule is first unwrapped to
// the capsule after its header. The first firmware-image capsule whose
// length holds its header and its image gives *capsule and *size (the
// length left after unwrapping). Both stay as they were when none does,
// or when there is no HOB list.
void FindFlashCapsuleHob(void **capsule, UINT64 *size);
