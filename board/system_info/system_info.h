// Live system information for the board's pages: raw readings of the
// platform's hardware monitor and information protocols, and the ready-made
// texts that the monitor panel, the easy mode and the tuning wizard show.
// Nothing here draws.
//
// Texts are 81-character pool buffers that these calls allocate and the
// caller frees. They may carry colour sequences (kLabelColour,
// kValueColour, kHighlightColour) that switch the colour for the rest of
// the line.
#pragma once

#include "platform/uefi/types.h"

inline constexpr UINTN kSystemInfoTextChars = 81;

// Labels and missing values, values, and values outside their normal range.
inline constexpr const CHAR16 *kLabelColour = u"\x1b[;37;m";
inline constexpr const CHAR16 *kValueColour = u"\x1b[;45;m";
inline constexpr const CHAR16 *kHighlightColour = u"\x1b[;42;m";

// The raw readings of GetHardwareMonitorValue.
enum class MonitorItem : UINT32 {
  CpuFrequency = 0,  // MHz, from the base clock and the last core ratio read
  BaseClock = 1,     // units of 100 Hz
  CoreRatio = 2,     // times 100
  CoreVoltage = 3,   // mV
  CpuTemperature = 4,
  BoardTemperature = 5,  // whole degrees Celsius
  MemoryClock = 7,       // MHz
  MemoryVoltage = 8,     // mV
  MemorySize = 10,       // MB
  Rail12V = 11,
  Rail5V = 12,
  Rail3V3 = 13,   // mV
  FirstFan = 14,  // RPM, in the order of the fan texts
  LastFan = 32,
};

// The texts of GetSystemInfoString.
enum class SystemInfoItem : INT32 {
  BiosVersion = 0,
  ProcessorName = 1,
  CpuFrequency = 2,
  BaseClock = 3,
  CoreRatio = 4,
  CoreVoltage = 5,
  CpuTemperature = 6,
  BoardTemperature = 7,
  MemorySummary = 8,
  MemoryFrequency = 9,
  MemoryVoltage = 10,
  ChannelVoltage = 11,
  MemoryCapacity = 12,
  Rail3V3 = 13,
  Rail5V = 14,
  Rail12V = 15,
  // The fans and pumps, from the processor fan to the last assist fan:
  // CPU FAN, CHA_FAN1-3, W_PUMP+, CPU_OPT, EXT FAN1-3, ASST1-5 FAN, Water
  // Pump, AIO_PUMP, W_FLOW, W_FLOW2 (litres per minute), HAMP FAN.
  CpuFan = 16,
  WaterFlow = 32,
  WaterFlow2 = 33,
  LastFan = 34,
};

// Stores one reading in *value; always EFI_SUCCESS. An item whose protocol
// is missing reads 0. CpuFrequency leaves *value alone until CoreRatio was
// read once.
EFI_STATUS GetHardwareMonitorValue(UINT32 item, UINT64 *value);

// Replaces *text (freed when set) with the item's text; for a fan item also
// stores its reading in *value (which may be NULL otherwise). Leaves *text
// alone when the setup variables cannot be found or the item is unknown.
// Always EFI_SUCCESS.
EFI_STATUS GetSystemInfoString(SystemInfoItem item, CHAR16 **text, UINT64 *value);

// The line of memory slot dimm (0-3: DIMM_A1, DIMM_A2, DIMM_B1, DIMM_B2),
// only when *text is NULL: callers free an old line before asking again.
void GetDimmInfoString(UINT8 dimm, CHAR16 **text);
