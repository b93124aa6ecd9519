// Loading a fan header's curve into the board's fan controller: the
// register writes of each fan mode, in the order the controller expects,
// and the switch of a header between PWM and DC output.
#pragma once

#include "platform/uefi/protocols/fan_control.h"

// Located by ApplyFanMode before every use; null when the platform has no
// fan controller.
extern FanControllerAccessProtocol *gFanController;

// The slope code of a segment rising by dutyRise (0-255 scale) over
// temperatureRise degrees: eight steps per unit of duty a degree, at full
// width (the controller takes at most kMaxFanSlope). temperatureRise > 0.
INT32 FanSlopeCode(INT32 dutyRise, INT32 temperatureRise);
inline constexpr INT32 kMaxFanSlope = 127;

// Loads the curve of record's mode into the controller's channel of the
// record's fan; fanOff (DC only) lets the header stop its fan below the
// first manual point. An unknown fan id or mode writes nothing.
void ProgramFan(const FanControlRecord &record, UINT32 mode, UINT8 fanOff);

// The header's output: kind 3 PWM, kind 2 DC; other kinds change nothing.
enum class FanHeaderKind : UINT8 { Dc = 2, Pwm = 3 };
void SetFanHeaderMode(UINT8 header, UINT8 kind);

// The mapped dwords holding the header mode bits.
inline constexpr UINTN kFanHeaderOutputRegister = 0xFEC30000;
inline constexpr UINTN kFanHeaderPwmRegister = 0xFEC30008;
