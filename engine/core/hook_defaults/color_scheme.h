// The engine's default colours of its text boxes and controls.
#pragma once

#include "engine/core/hook_dispatch.h"

// Positions (from 1) of the colour scheme that the pop-ups use.
inline constexpr UINTN kSchemePopupForeground = 14;
inline constexpr UINTN kSchemePopupBackground = 15;

UINTN GetColorScheme(const ColorSchemeTargets &targets);
