/*
 * Turns a fan record and a mode into register writes for the fan controller, and switches headers
 * between PWM and DC output through mapped registers. ProgramFan finds the channel from the fan id
 * and passes the points of the chosen curve to a routine that works out the slopes, clears the
 * second segment, writes the first, adds the second where the curve has one, and pulses the latch.
 * gFanController must be set beforehand; while it is null ProgramFan returns without a write.
 * SetFanHeaderMode does not use the controller.
 */
#include "board/fan_control/fan_programming.h"

#include "platform/hardware.h"

FanControllerAccessProtocol *gFanController = nullptr;

namespace {

enum class Bank : UINT8 { Curve = 0, SecondSegment = 2 };

// Registers of the curve block (bank 0) and second-segment block (bank 2),
// relative to the channel's block.
namespace curve {
constexpr UINT8 kControl = 0;
constexpr UINT8 kStartTemperature = 1;
constexpr UINT8 kFullSpeedTemperature = 2;
constexpr UINT8 kStartDuty = 3;
constexpr UINT8 kSlope = 4;
constexpr UINT8 kCleared = 5;
}  // namespace curve
namespace second {
constexpr UINT8 kStartTemperature = 0x10;
constexpr UINT8 kSlope = 0x11;
constexpr UINT8 kClearedA = 0x13;
constexpr UINT8 kClearedB = 0x15;
constexpr UINT8 kClearedC = 0x19;
}  // namespace second

constexpr UINT8 kLatchRegister = 0x0A;
constexpr UINT8 kLatchBit = 0x80;
constexpr UINT8 kCurveOn = 0x80;
constexpr UINT8 kManualControl = 0x80;
constexpr UINT8 kSecondSegmentOn = 0x80;
// The slope shares its register with a flag in bit 7, so a code above 127 would lose its top bit
// to this mask; callers limit it to kMaxFanSlope first.
constexpr UINT8 kSlopeMask = 0x7F;
constexpr UINT8 kFullDuty = 0xFF;
constexpr INT32 kFullDutyValue = 255;

// The controller channel of each fan id from 14.
constexpr UINT8 kChannels[kFanHeaderCount] = {1, 2, 3, 4, 6};
// ProgramFan compares with this to keep the fan-off start away from this channel.
constexpr UINT8 kFirstOwnChannel = 1;  // the processor fan's

struct Channel {
  UINT8 Number = 0;
  UINT8 Curve = 0;   // bank 0 block
  UINT8 Second = 0;  // bank 2 block
  UINT8 Enable = 0;  // bank 0 enable register
};

// The blocks are not evenly spaced, so the addresses are worked out in ranges. Channel 2 gives
// curve block 0x68, second block 0x10 and enable register 0x16; channel 6 gives 0xA8, 0x50 and
// 0x92.
Channel ChannelOf(UINT8 c) {
  Channel channel;
  channel.Number = c;
  channel.Curve = static_cast<UINT8>(c < 5 ? 8 * (c - 1) + 0x60 : 8 * (c + 3) + 0x60);
  channel.Second = static_cast<UINT8>(16 * (c - 1));
  channel.Enable = static_cast<UINT8>(c < 4 ? 0x14 + c : (c <= 5 ? 0x1A + c : 0x92));
  return channel;
}

void Write(Bank bank, UINT8 reg, UINT8 value) { gFanController->Write(static_cast<UINT8>(bank), reg, value); }
// The call's status is not looked at: the result is 0 when the controller leaves value untouched.
UINT8 Read(Bank bank, UINT8 reg) {
  UINT8 value = 0;
  gFanController->Read(static_cast<UINT8>(bank), reg, &value);
  return value;
}

// Keeps the low eight bits, so 256 would become 0; temperatures and duties must already lie within
// 0-255.
UINT8 Byte(INT32 value) { return static_cast<UINT8>(value); }
INT32 Limited(INT32 slope) { return slope > kMaxFanSlope ? kMaxFanSlope : slope; }

// A profile segment: a temperature that does not rise gives the steepest
// slope, a duty that falls none.
INT32 ProfileSlope(INT32 dutyRise, INT32 temperatureRise) {
  // Tested first because FanSlopeCode divides by the temperature rise. Two points at the same
  // temperature thus give 127 even when the duty falls.
  if (temperatureRise <= 0) return kMaxFanSlope;
  if (dutyRise < 0) return 0;
  return Limited(FanSlopeCode(dutyRise, temperatureRise));
}

// A zero slope also drops the segment's on bit, which sits in the same register, so a second
// segment left by an earlier curve does not act on the new one.
void ClearSecondSegment(const Channel &c) {
  Write(Bank::SecondSegment, static_cast<UINT8>(c.Second + second::kSlope), 0);
  Write(Bank::SecondSegment, static_cast<UINT8>(c.Second + second::kClearedB), 0);
  Write(Bank::SecondSegment, static_cast<UINT8>(c.Second + second::kClearedC), 0);
}

// fullSpeed is the temperature at the end of the whole curve, not of this segment: two-segment
// callers pass their last point here.
void WriteFirstSegment(const Channel &c, INT32 start, INT32 fullSpeed, INT32 startDuty, INT32 slope) {
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kControl), kManualControl);
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kStartTemperature), Byte(start));
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kFullSpeedTemperature), Byte(fullSpeed));
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kStartDuty), Byte(startDuty));
  // Bit 7 of the slope register is not part of the slope, so its old state is read and carried
  // over.
  const UINT8 old = Read(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kSlope));
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kSlope),
        static_cast<UINT8>((Byte(slope) & kSlopeMask) | (old & kCurveOn)));
}

void WriteSecondSegment(const Channel &c, INT32 start, INT32 slope) {
  Write(Bank::SecondSegment, static_cast<UINT8>(c.Second + second::kStartTemperature), Byte(start));
  Write(Bank::SecondSegment, static_cast<UINT8>(c.Second + second::kSlope),
        static_cast<UINT8>((Byte(slope) & kSlopeMask) | kSecondSegmentOn));
  Write(Bank::SecondSegment, static_cast<UINT8>(c.Second + second::kClearedA), 0);
}

// Turns the curve on and has the controller take the new values.
void EnableAndLatch(const Channel &c) {
  // Registers are read before they are written so that the other bits keep their values.
  Write(Bank::Curve, c.Enable, static_cast<UINT8>(Read(Bank::Curve, c.Enable) | kCurveOn));
  // The latch bit is raised and then dropped, as a pulse. It has to follow the curve writes, since
  // it makes the controller take them.
  Write(Bank::Curve, kLatchRegister, static_cast<UINT8>(Read(Bank::Curve, kLatchRegister) | kLatchBit));
  Write(Bank::Curve, kLatchRegister, static_cast<UINT8>(Read(Bank::Curve, kLatchRegister) & ~kLatchBit));
}

// A start duty of 255 already is full duty, so no slope or temperature is needed.
void SetFanFullSpeed(const Channel &c) {
  ClearSecondSegment(c);
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kControl), kManualControl);
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kStartDuty), kFullDuty);
}

// A line from (t0, d0) to (t1, d1), then on to full duty at t2.
void ProgramFanTwoSlopes(const Channel &c, INT32 t0, INT32 t1, INT32 t2, INT32 d0, INT32 d1) {
  // From (40, 100) through (60, 160) to full duty at 70 the first slope is 60 over 20, code 24,
  // and the second 95 over 10, code 76.
  const INT32 slope1 = ProfileSlope(d1 - d0, t1 - t0);
  const INT32 slope2 = ProfileSlope(kFullDutyValue - d1, t2 - t1);
  ClearSecondSegment(c);
  WriteFirstSegment(c, t0, t2, d0, slope1);
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kCleared), 0);
  WriteSecondSegment(c, t1, slope2);
  EnableAndLatch(c);
}

// One line from (t0, d0) to full duty at t1.
void ProgramFanOneSlope(const Channel &c, INT32 t0, INT32 t1, INT32 d0) {
  const INT32 slope = ProfileSlope(kFullDutyValue - d0, t1 - t0);
  ClearSecondSegment(c);
  WriteFirstSegment(c, t0, t1, d0, slope);
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kCleared), 0);
  EnableAndLatch(c);
}

// The three inner points of a manual curve; its ends are fixed and not
// loaded. The second slope is decided on the first before that is limited.
void ProgramFanManual(const Channel &c, INT32 t1, INT32 d1, INT32 t2, INT32 d2, INT32 t3, INT32 d3) {
  INT32 slope1 = t2 <= t1 ? kMaxFanSlope : FanSlopeCode(d2 - d1, t2 - t1);
  if (d2 < d1) slope1 = 0;
  INT32 slope2 = kMaxFanSlope;
  // From (40, 50) to (45, 150) the code is 160, over the limit, so the second slope stays at 127
  // without a look at the third point.
  if (slope1 <= kMaxFanSlope) {
    slope2 = t3 <= t2 ? kMaxFanSlope : FanSlopeCode(d3 - d2, t3 - t2);
    if (d3 < d2) slope2 = 0;
  }
  ClearSecondSegment(c);
  WriteFirstSegment(c, t1, t3, d1, Limited(slope1));
  WriteSecondSegment(c, t2, Limited(slope2));
  EnableAndLatch(c);
}

const FanCurve *ProfileCurve(const FanControlRecord &record, FanMode mode) {
  switch (mode) {
    case FanMode::Standard:
      return &record.Standard;
    case FanMode::Silent:
      return &record.Silent;
    case FanMode::Turbo:
      return &record.Turbo;
    default:
      return nullptr;
  }
}

}  // namespace

// The result is in eighths, rounded down: 100 over 30 degrees is 3 whole steps and 333
// thousandths, which hold 2 eighths, so 3 * 8 + 2 = 26. A zero temperatureRise would divide by
// zero; callers test for it.
INT32 FanSlopeCode(INT32 dutyRise, INT32 temperatureRise) {
  const INT32 whole = dutyRise / temperatureRise;
  const INT32 eighths = ((dutyRise * 1000 / temperatureRise) % 1000) / 125;
  return whole * 8 + eighths;
}

void ProgramFan(const FanControlRecord &record, UINT32 mode, UINT8 fanOff) {
  // The range test also guards the index into kChannels below.
  if (gFanController == nullptr || record.FanId < kFirstFanId || record.FanId >= kFirstFanId + kFanHeaderCount) return;
  const Channel c = ChannelOf(kChannels[record.FanId - kFirstFanId]);
  const bool dc = record.OutputKind == static_cast<UINT32>(FanOutputKind::Dc);
  const auto fanMode = static_cast<FanMode>(mode);
  if (const FanCurve *profile = ProfileCurve(record, fanMode)) {
    const INT32 *t = profile->Temperature;
    const INT32 *d = profile->Duty;
    // On DC output the profile is a single line that reaches full duty at the second point; the
    // later points are not used.
    if (dc)
      ProgramFanOneSlope(c, t[0], t[1], d[0]);
    else
      ProgramFanTwoSlopes(c, t[0], t[1], t[2], d[0], d[1]);
    return;
  }
  if (fanMode == FanMode::FullSpeed) {
    SetFanFullSpeed(c);
    return;
  }
  // A mode outside the known ones ends here, before a register is touched.
  if (fanMode != FanMode::Manual) return;
  const INT32 *t = record.Manual.Temperature;
  const INT32 *d = record.Manual.Duty;
  ProgramFanManual(c, t[1], d[1], t[2], d[2], t[3], d[3]);
  // A header allowed to stop its fan starts the curve at the first point.
  const UINT8 control = c.Number != kFirstOwnChannel && fanOff == 1 ? Byte(t[1]) : kManualControl;
  // Written last because WriteFirstSegment has already put kManualControl into this register. With
  // fanOff 1 and a first point at 40 degrees, a channel other than 1 ends up with 40 here.
  Write(Bank::Curve, static_cast<UINT8>(c.Curve + curve::kControl), control);
}

void SetFanHeaderMode(UINT8 header, UINT8 kind) {
  constexpr UINT8 kHeaderBits[kFanHeaderCount] = {1, 3, 4, 5, 2};
  constexpr UINT8 kOtherHeaderBit = 3;
  // Headers 0 to 4 map to bits 1, 3, 4, 5 and 2, so header 4 uses mask 4. A larger number falls
  // back to bit 3, the bit of header 1.
  const UINT32 bit = 1u << (header < kFanHeaderCount ? kHeaderBits[header] : kOtherHeaderBit);
  if (kind == static_cast<UINT8>(FanHeaderKind::Pwm)) {
    MmioWrite32(kFanHeaderOutputRegister, MmioRead32(kFanHeaderOutputRegister) | bit);
    MmioWrite32(kFanHeaderPwmRegister, MmioRead32(kFanHeaderPwmRegister) | bit);
  } else if (kind == static_cast<UINT8>(FanHeaderKind::Dc)) {
    // Both kinds set the output bit; the bit in the second register tells them apart, set for PWM
    // and cleared for DC.
    MmioWrite32(kFanHeaderOutputRegister, MmioRead32(kFanHeaderOutputRegister) | bit);
    MmioWrite32(kFanHeaderPwmRegister, MmioRead32(kFanHeaderPwmRegister) & ~bit);
  }
}
