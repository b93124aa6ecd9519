// The order in which the board lists a display's graphics modes: the
// setup's own resolution (a build setting) first, the others after it as
// the display gave them, so that a program taking the first mode shows the
// setup's.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"
#include "resources/build_settings.h"

namespace board {

struct Resolution {
  UINT32 Width = 0;
  UINT32 Height = 0;
};

inline constexpr Resolution kSetupResolution{build_settings::kSetupScreenWidth, build_settings::kSetupScreenHeight};
inline constexpr UINTN kMaxListedModes = 128;

struct ModeOrder {
  UINT32 Count = 0;
  UINT32 DisplayMode[kMaxListedModes] = {};  // listed mode -> display's mode

  // The listed number of a display mode.
  UINT32 Listed(UINT32 displayMode) const;
};

// The listing with `first` first, or nothing when the display's own order
// already puts it first, lacks it, or has more modes than fit.
std::optional<ModeOrder> ReorderModes(std::span<const Resolution> modes, Resolution first);

}  // namespace board
