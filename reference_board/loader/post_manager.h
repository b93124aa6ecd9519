// The part of the setup engine's post-manager protocol that the board's
// boot code calls: the end-of-POST handshake, its first member. The other
// members follow it in the interface and are not the boot code's business.
#pragma once

#include "platform/uefi/types.h"

namespace board {

inline constexpr EFI_GUID kPostManagerProtocolGuid = {
    0x8A91B1E1, 0x56C7, 0x4ADC, {0xAB, 0xEB, 0x1C, 0x2C, 0xA1, 0x72, 0x9E, 0xFF}};

struct PostManagerHandshake {
  EFI_STATUS(EFIAPI *Handshake)();
};

}  // namespace board
