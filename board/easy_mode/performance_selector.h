// The easy mode's performance-mode arrows: they walk the modes that can
// be chosen, which are all but the last (Customized, shown only when the
// overclocking settings were edited by hand).
#pragma once

#include <optional>

#include "platform/uefi/types.h"

// The mode after or before current among count modes; nothing when the
// count leaves no choice (fewer than two choosable modes).
std::optional<UINT8> NextPerformanceMode(UINT8 current, UINT8 count);
std::optional<UINT8> PreviousPerformanceMode(UINT8 current, UINT8 count);
