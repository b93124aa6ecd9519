// The pictures of the slot rows in the board's image package.
#pragma once

#include "platform/uefi/types.h"

namespace slot_image {
inline constexpr UINT16 kCard = 2620;
inline constexpr UINT16 kEmpty = 2621;
inline constexpr UINT16 kElsewhere = 2622;
inline constexpr UINT16 kNotInUse = 2623;
inline constexpr UINT16 kHint = 2624;
}  // namespace slot_image
