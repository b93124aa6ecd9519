// The fan page's and chassis pop-up's node keys, shared by the page, its
// layout and its tests.
#pragma once

#include <span>

#include "platform/uefi/types.h"
#include "ui/runtime/setup/property_list.h"

namespace fan_node {
inline constexpr INT32 kRoot = 43008;
inline constexpr INT32 kBackground = 43009;
inline constexpr INT32 kHeaderA = 43011;
inline constexpr INT32 kHeaderB = 43012;
inline constexpr INT32 kTitle = 43110;
inline constexpr INT32 kHelp = 43111;
inline constexpr INT32 kFanPanel = 43013;
inline constexpr INT32 kFanList = 43014;
inline constexpr INT32 kOptimizeAll = 43015;
inline constexpr INT32 kFanDivider = 43016;
inline constexpr INT32 kFirstFanButton = 43200;  // one a fan, in list order
inline constexpr INT32 kSwitchPanel = 43019;
inline constexpr INT32 kSwitch = 43020;
inline constexpr INT32 kCharts = 43021;
inline constexpr INT32 kFirstChart = 0xE000;  // a fan every kChartKeys, its handles after it
inline constexpr INT32 kChartKeys = 8;
inline constexpr INT32 kChartHandles = 5;
constexpr INT32 ChartKey(INT32 fan) { return kFirstChart + kChartKeys * fan; }
constexpr INT32 HandleKey(INT32 fan, INT32 handle) { return ChartKey(fan) + 1 + handle; }
inline constexpr INT32 kControls = 43022;
inline constexpr INT32 kModeBar = 43023;
inline constexpr INT32 kModeBarPicture = 43024;
inline constexpr INT32 kFirstModeButton = 43025;  // Standard, Silent, Turbo, Full Speed, Manual
inline constexpr INT32 kFanOffCheck = 43030;
inline constexpr INT32 kFanOffText = 43031;
inline constexpr INT32 kButtonBar = 43032;
inline constexpr INT32 kUndo = 43033;
inline constexpr INT32 kApplyAll = 43034;
inline constexpr INT32 kApply = 43107;
inline constexpr INT32 kExit = 43109;

inline constexpr INT32 kPopupRoot = 43035;
inline constexpr INT32 kPopupTitle = 43039;
inline constexpr INT32 kPopupDivider = 43040;
inline constexpr INT32 kFirstChassisRow = 43041;  // rows 3 apart: row, check, text
inline constexpr INT32 kApplyAllRow = 43059;
inline constexpr INT32 kApplyAllCheck = 43060;
inline constexpr INT32 kApplyAllText = 43061;
inline constexpr INT32 kPopupButtons = 43062;
inline constexpr INT32 kPopupOk = 43063;
inline constexpr INT32 kPopupCancel = 43064;
}  // namespace fan_node

inline constexpr UINTN kFanPageFans = 5;
inline constexpr UINTN kFanModes = 5;

// The mode button of each mode 0-4 (Standard, Silent, Turbo, Manual, Full
// Speed): the buttons stand in the bar's order.
inline constexpr INT32 kModeButtonOf[kFanModes] = {43025, 43026, 43027, 43029, 43028};

std::span<const LayoutRow> FanPageLayout();
std::span<const LayoutRow> ChassisPopupLayout();
