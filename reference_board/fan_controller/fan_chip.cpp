/*
 * Models the controller as three banks of 256 byte-wide registers and works out fan behaviour from
 * them on demand. Writes only store bytes; Duty decodes a channel's registers at the given
 * temperature, and Speed turns that duty into RPM with the channel's fan data. No result is
 * cached, so a register write shows in the next reading.
 */
#include "reference_board/fan_controller/fan_chip.h"

namespace board {
namespace {

struct Fan {
  UINT32 FullSpeed = 0;    // RPM at full duty
  UINT8 StallPercent = 0;  // below this duty the fan stands
};
// Channels 1-6: the processor fan, three chassis fans, nothing, the pump.
constexpr Fan kFans[kFanChannels] = {{2200, 18}, {1500, 26}, {1400, 28}, {1400, 28}, {0, 0}, {3200, 22}};

constexpr UINT8 kCurveOn = 0x80;
constexpr UINT8 kSecondOn = 0x80;
constexpr UINT8 kSlopeMask = 0x7F;
constexpr INT32 kFullDuty = 255;
constexpr INT32 kSlopeEighths = 8;
constexpr UINT8 kManualControl = 0x80;
// What the board loads at power-on: every channel at 40 % until the
// firmware loads a curve.
constexpr UINT8 kPowerOnDuty = 102;

// Channels 1-4 start at 0x60, 0x68, 0x70 and 0x78; 5 and 6 go on at 0xA0 and 0xA8.
UINT8 CurveBlock(UINT8 c) { return static_cast<UINT8>(c < 5 ? 8 * (c - 1) + 0x60 : 8 * (c + 3) + 0x60); }
UINT8 SecondBlock(UINT8 c) { return static_cast<UINT8>(16 * (c - 1)); }
UINT8 EnableRegister(UINT8 c) { return static_cast<UINT8>(c < 4 ? 0x14 + c : (c <= 5 ? 0x1A + c : 0x92)); }

}  // namespace

FanChip::FanChip() {
  for (UINT8 c = 1; c <= kFanChannels; ++c) {
    // With the enable bits still zero, this makes Duty return 102 at any temperature.
    banks_[0][CurveBlock(c)] = kManualControl;
    banks_[0][CurveBlock(c) + 3] = kPowerOnDuty;
  }
}

bool FanChip::Read(UINT8 bank, UINT8 reg, UINT8 *value) const {
  // A UINT8 register number cannot leave a 256-byte bank, so only the bank is checked.
  if (bank >= kFanBanks || value == nullptr) return false;
  *value = banks_[bank][reg];
  return true;
}

bool FanChip::Write(UINT8 bank, UINT8 reg, UINT8 value) {
  if (bank >= kFanBanks) return false;
  banks_[bank][reg] = value;
  return true;
}

UINT8 FanChip::Duty(UINT8 channel, INT32 t) const {
  if (channel < 1 || channel > kFanChannels) return 0;
  const UINT8 g = CurveBlock(channel);
  const UINT8 s = SecondBlock(channel);
  const INT32 control = Register(0, g);
  const INT32 start = Register(0, g + 1);
  const INT32 fullSpeed = Register(0, g + 2);
  const INT32 startDuty = Register(0, g + 3);
  // A control register holding a temperature stops the fan below it.
  if (control != kManualControl && t < control) return 0;
  if ((Register(0, EnableRegister(channel)) & kCurveOn) == 0 || startDuty == kFullDuty)
    return static_cast<UINT8>(startDuty);
  if (t >= fullSpeed) return kFullDuty;
  if (t <= start) return static_cast<UINT8>(startDuty);
  const INT32 slope1 = Register(0, g + 4) & kSlopeMask;
  const UINT8 second = Register(2, s + 0x11);
  const INT32 secondStart = Register(2, s + 0x10);
  INT32 duty = 0;
  // The second slope adds to what the first reached at secondStart. With start 40 at duty 64,
  // slopes 16 and 24 and secondStart 60, 70 degrees give 64 + 40 + 30 = 134.
  if ((second & kSecondOn) != 0 && t > secondStart && secondStart >= start)
    duty = startDuty + slope1 * (secondStart - start) / kSlopeEighths +
           (second & kSlopeMask) * (t - secondStart) / kSlopeEighths;
  else
    duty = startDuty + slope1 * (t - start) / kSlopeEighths;
  return static_cast<UINT8>(duty > kFullDuty ? kFullDuty : duty);
}

UINT32 FanChip::Speed(UINT8 channel, INT32 temperature) const {
  if (channel < 1 || channel > kFanChannels) return 0;
  const Fan &fan = kFans[channel - 1];
  const UINT32 duty = Duty(channel, temperature);
  // Multiplied out to avoid rounding: at 18 %, duty 45 gives 4500 < 4590 and the fan stands, while
  // 46 turns it at 396 RPM.
  if (duty * 100 < static_cast<UINT32>(fan.StallPercent) * kFullDuty) return 0;
  return fan.FullSpeed * duty / kFullDuty;
}

UINT8 FanChip::StallPercent(UINT8 channel) const {
  return channel >= 1 && channel <= kFanChannels ? kFans[channel - 1].StallPercent : 0;
}

}  // namespace board
