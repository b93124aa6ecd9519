// The board keeps a flag in bit 1 of extended CMOS byte 0x84 that must not
// outlive setup: it is cleared right before the reset that ends setup.
#include "engine/core/board_hooks.h"
#include "platform/hardware.h"

namespace {

constexpr UINT16 kExtendedCmosIndexPort = 0x72;
constexpr UINT16 kExtendedCmosDataPort = 0x73;
constexpr UINT8 kSetupFlagsByte = 0x84;
constexpr UINT8 kSetupResetFlag = 1u << 1;

}  // namespace

void ClearCmosFlagBeforeReset() {
  IoWrite8(kExtendedCmosIndexPort, kSetupFlagsByte);
  const UINT8 flags = IoRead8(kExtendedCmosDataPort);
  IoWrite8(kExtendedCmosDataPort, static_cast<UINT8>(flags & ~kSetupResetFlag));
}
