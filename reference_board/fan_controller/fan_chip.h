// The board's fan controller as the virtual machine carries it: its
// register banks, and fans whose speed follows the curve loaded into each
// channel at the board's temperature.
#pragma once

#include "platform/uefi/types.h"

namespace board {

inline constexpr UINTN kFanChannels = 6;
inline constexpr UINT8 kFanBanks = 3;

class FanChip {
 public:
  FanChip();

  bool Read(UINT8 bank, UINT8 reg, UINT8 *value) const;
  bool Write(UINT8 bank, UINT8 reg, UINT8 value);

  // The duty (0-255) channel 1-6 drives at temperature (degrees Celsius),
  // from its loaded curve.
  UINT8 Duty(UINT8 channel, INT32 temperature) const;
  // The fan's speed at that duty; 0 below the duty where it stalls.
  UINT32 Speed(UINT8 channel, INT32 temperature) const;
  // The lowest duty (percent) at which channel's fan keeps turning.
  UINT8 StallPercent(UINT8 channel) const;

 private:
  UINT8 Register(UINT8 bank, UINT8 reg) const { return banks_[bank][reg]; }

  UINT8 banks_[kFanBanks][256] = {};
};

}  // namespace board
