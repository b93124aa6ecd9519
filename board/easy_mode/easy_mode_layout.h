// The easy mode's look: one layout table for the page, its cards and the
// boot list's entries.
#pragma once

#include <span>

#include "ui/runtime/setup/property_list.h"

std::span<const LayoutRow> EasyModeLayout();

// The design extents that the builders share.
namespace easy_extent {
inline constexpr INT32 kCardWidth = 320;
inline constexpr INT32 kInner = 288;
inline constexpr INT32 kBootListHeight = 300;
inline constexpr INT32 kBootListTallHeight = 528;
inline constexpr INT32 kBootCardY = 308;
inline constexpr INT32 kBootCardHeight = 392;
inline constexpr INT32 kBootCardTallY = 68;
inline constexpr INT32 kBootCardTallHeight = 632;
}  // namespace easy_extent
