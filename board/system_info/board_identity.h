// The board's model name and firmware version as the first information
// line shows them, fixed when the image is built.
#pragma once

#include "platform/uefi/types.h"

inline constexpr const CHAR8 *kBoardModelName = "STORMGATE IV ARCH";
inline constexpr const CHAR8 *kBiosVersionMajor = "60";
inline constexpr const CHAR8 *kBiosVersionMinor = "01";
