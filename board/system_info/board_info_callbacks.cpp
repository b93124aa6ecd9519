#include "board/system_info/board_info_callbacks.h"

#include "board/memory_readouts/hardware_readouts.h"
#include "board/performance/performance_mode.h"
#include "board/system_info/storage_ports.h"
#include "ui/runtime/setup/board_pages.h"

namespace {

constexpr UINT8 kFanCount = 5;
constexpr UINT8 kDimmCount = 4;

// This board has no storage-technology button.
bool NoRstState() { return false; }
UINTN NoRstConfiguration() { return 0; }

void CollectStoragePorts() { CollectStorageDeviceInfo(); }

}  // namespace

BoardInfoCallbacks gBoardInfoCallbacks = {
    .GetHardwareMonitorValue = GetHardwareMonitorValue,
    .FanCount = kFanCount,
    .DimmCount = kDimmCount,
    .GetDimmInfoString = GetDimmInfoString,
    .GetSystemInfoString = GetSystemInfoString,
    .GetPerformanceMode = GetPerformanceMode,
    .SetPerformanceMode = SetPerformanceMode,
    .StoragePortCount = kStoragePortCount,
    .GetStoragePortText = GetStoragePortText,
    .RstButtonPresent = false,
    .GetRstState = NoRstState,
    .LaunchRstConfiguration = NoRstConfiguration,
    .IsHardwareReadoutItem = IsHardwareReadoutItem,
    .FormatHardwareReadoutValue = FormatHardwareReadoutValue,
};

void RegisterSystemInfoPages() {
  gBoardPages.CollectStorageDeviceInfo = CollectStoragePorts;
  gBoardPages.GetHardwareMonitorValue = GetHardwareMonitorValue;
}
