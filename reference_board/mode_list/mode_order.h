// The order in which the board lists a display's graphics modes: the
// setup's own resolution first, the others after it as the display gave
// them. The setup takes the first mode of its width, and a display may list
// a shorter mode of that width before it.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"

namespace board {

struct Resolution {
  UINT32 Width = 0;
  UINT32 Height = 0;
};

inline constexpr Resolution kSetupResolution{1024, 768};
inline constexpr UINTN kMaxListedModes = 128;

struct ModeOrder {
  UINT32 Count = 0;
  UINT32 DisplayMode[kMaxListedModes] = {};  // listed mode -> display's mode

  // The listed number of a display mode.
  UINT32 Listed(UINT32 displayMode) const;
};

// The listing, or nothing when the display's own order already puts the
// setup's resolution first, lacks it, or has more modes than fit.
std::optional<ModeOrder> ReorderModes(std::span<const Resolution> modes);

}  // namespace board
