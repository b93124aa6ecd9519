// The fan headers' working data: one record per header and output kind,
// made from the stored settings, the board's default curves and the
// measured lowest duties; the records in use published to the platform's
// drivers; and a header's new mode stored and programmed.
#pragma once

#include "platform/uefi/protocols/fan_control.h"

// The records of the kinds in use, fan 14 first: the interface of the fan
// control data protocol.
extern FanControlRecord gFanControlRecords[kFanHeaderCount];

// The working record of a header (0-4) and kind; it keeps what the last
// InitZephyData or ApplyFanMode left.
FanControlRecord &FanWorkingRecord(UINTN header, FanOutputKind kind);

// Rebuilds every record from the variables and installs the fan control
// data protocol on a new handle (the status of that install). Without
// "Zephy" in the engine's cache, or "ZephyConfig" there or in the
// platform's variables, nothing changes and nothing is installed.
EFI_STATUS InitZephyData();

// Stores a header's new mode in "Zephy" (in the engine's cache, saved with
// the setup) and programs the controller. In the manual mode points holds
// the ten curve values (record units). Without the fan controller, the
// setup interface or the variables nothing happens.
void ApplyFanMode(UINT32 fanId, UINT32 mode, const UINT32 *points, UINT8 isDc, UINT8 fanOff);

// Keeps a manual curve's temperatures in order and 5 degrees apart from
// first, the last at most 75.
void ClampManualCurve(FanCurve &curve, UINT32 first);

inline constexpr UINT32 kFirstManualTemperature = 20;
inline constexpr UINT32 kLastManualTemperature = 75;
inline constexpr INT32 kFullFanDuty = 255;
