// What the easy mode keeps between its builders, its timer and its
// handlers.
#pragma once

#include <array>

#include "board/easy_mode/lumo_fan_chart.h"
#include "board/system_info/system_info.h"
#include "platform/uefi/types.h"

inline constexpr UINTN kTemperatureSamples = 60;
inline constexpr UINTN kEasyFanRows = 19;
inline constexpr UINTN kEasyDimmLines = 4;
inline constexpr UINTN kEasyPortLines = 9;

// The graph's samples, oldest first; the graph's node points at it.
struct TemperatureHistory {
  UINT32 Count = 0;
  std::array<UINT16, kTemperatureSamples> Samples = {};
  // The range drawn: {0, 0, 0, 100} as the line graph reads it.
  std::array<UINT16, 4> Range = {0, 0, 0, 100};
};

struct EasyFanRow {
  SystemInfoItem Item = SystemInfoItem::CpuFan;
  const CHAR16 *Label = nullptr;
  bool Shown = false;
  EFI_STRING_ID ValueId = 0;
  UINT64 LastSpeed = 0;
  bool SpeedKnown = false;
};

struct EasyModeState {
  bool Built = false;
  bool ShownBefore = false;
  UINT8 Mode = 0;
  UINT8 ModeCount = 0;
  // The mode the page shows; 0xFF before the first.
  UINT8 ModeShown = 0xFF;
  bool SwitchAll = false;
  UINT8 ReadingPosition = 0;      // 0-18
  UINT8 InformationPosition = 0;  // 0-2
  EFI_STRING_ID FirmwareId = 0, ProcessorId = 0, SpeedId = 0, MemoryId = 0;
  EFI_STRING_ID TemperatureId = 0, VoltageId = 0, BoardTemperatureId = 0;
  std::array<EFI_STRING_ID, kEasyDimmLines> DimmIds = {};
  std::array<EFI_STRING_ID, kEasyPortLines> PortIds = {};
  std::array<EasyFanRow, kEasyFanRows> Fans = {};
  TemperatureHistory Temperature;
  LumoFanChart FanChart;
};

extern EasyModeState gEasyMode;
