// The looks of the advanced mode: one layout table for the frame (with its
// top menu and monitor panel), one for the form pages' rows, one for each
// pop-up.
#pragma once

#include <span>

#include "ui/runtime/setup/property_list.h"

std::span<const LayoutRow> FrameLayout();
std::span<const LayoutRow> FormItemLayout();
std::span<const LayoutRow> FaqPopupLayout();
std::span<const LayoutRow> LanguagePopupLayout();

// The frame's design extents that the builders and tests share.
namespace frame_extent {
inline constexpr INT32 kTopBarHeight = 72;
inline constexpr INT32 kSetupPagesY = 81;
inline constexpr INT32 kSetupPagesHeight = 607;
inline constexpr INT32 kTopMenuX = 44;
inline constexpr INT32 kTabWidth = 120;
inline constexpr INT32 kTabHeight = 29;
inline constexpr INT32 kStackY = 30;
inline constexpr INT32 kStackWidth = 837;
inline constexpr INT32 kStackHeight = 466;
inline constexpr INT32 kRowWidth = 816;
inline constexpr INT32 kMonitorX = 844;
inline constexpr INT32 kMonitorY = 80;
inline constexpr INT32 kMonitorWidth = 180;
inline constexpr INT32 kMonitorHeight = 608;
inline constexpr INT32 kMonitorCell = 78;
inline constexpr INT32 kMonitorWideCell = 156;
inline constexpr INT32 kBottomBarY = 708;
}  // namespace frame_extent
