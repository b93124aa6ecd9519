#include "board/system_info/board_info_callbacks.h"

#include "board/advanced_mode/monitor_panel.h"
#include "board/performance/performance_mode.h"
#include "board/system_info/storage_ports.h"
#include "platform/pool.h"
#include "ui/runtime/setup/board_pages.h"

namespace {

constexpr UINT8 kFanCount = 5;
constexpr UINT8 kDimmCount = 4;

// This board has no storage-technology button.
bool NoRstState() { return false; }
UINTN NoRstConfiguration() { return 0; }

void CollectStoragePorts() { CollectStorageDeviceInfo(); }

// The monitor panel's values: an information text copied into the panel's
// buffer, cut to its size.
EFI_STATUS MonitorText(UINT32 item, CHAR16 *text, UINTN size) {
  if (text == nullptr || size == 0) return EFI_INVALID_PARAMETER;
  CHAR16 *made = nullptr;
  GetSystemInfoString(static_cast<SystemInfoItem>(item), &made, nullptr);
  if (made == nullptr) return EFI_NOT_FOUND;
  UINTN i = 0;
  for (; i + 1 < size && made[i] != 0; ++i) text[i] = made[i];
  text[i] = 0;
  FreePool(made);
  return EFI_SUCCESS;
}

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
};

void RegisterSystemInfoPages() {
  gBoardPages.CollectStorageDeviceInfo = CollectStoragePorts;
  gBoardPages.GetHardwareMonitorValue = GetHardwareMonitorValue;
  gMonitorTextSource = MonitorText;
}
