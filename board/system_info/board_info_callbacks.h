// The board's constants and information operations as one table, which the
// easy mode, the advanced mode's monitor panel and the tuning wizard read
// in place. An operation the board lacks is null and its call is skipped.
#pragma once

#include "board/system_info/system_info.h"

struct BoardInfoCallbacks {
  EFI_STATUS (*GetHardwareMonitorValue)(UINT32 item, UINT64 *value) = nullptr;
  UINT8 FanCount = 0;   // fan records of the fan control settings
  UINT8 DimmCount = 0;  // memory slots
  void (*GetDimmInfoString)(UINT8 dimm, CHAR16 **text) = nullptr;
  EFI_STATUS (*GetSystemInfoString)(SystemInfoItem item, CHAR16 **text, UINT64 *value) = nullptr;
  // The easy mode's performance modes: the mode stored and the number of
  // modes, and storing a mode chosen there.
  EFI_STATUS (*GetPerformanceMode)(UINT8 *mode, UINT8 *modeCount) = nullptr;
  void (*SetPerformanceMode)(UINT8 mode) = nullptr;
  UINT8 StoragePortCount = 0;
  EFI_STATUS (*GetStoragePortText)(UINT8 port, CHAR16 **text) = nullptr;
  // The easy mode's storage-technology button.
  bool RstButtonPresent = false;
  bool (*GetRstState)() = nullptr;
  UINTN (*LaunchRstConfiguration)() = nullptr;
  // Live readouts beside some overclocking questions.
  bool (*IsHardwareReadoutItem)(UINT16 questionId, UINT8 *kind) = nullptr;
  void (*FormatHardwareReadoutValue)(UINT16 questionId, UINT8 type, CHAR16 **text) = nullptr;
};

extern BoardInfoCallbacks gBoardInfoCallbacks;

// Driver entry: hands the runtime the board's storage scan and monitor
// readings.
void RegisterSystemInfoPages();
