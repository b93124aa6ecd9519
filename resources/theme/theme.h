// The setup's look in one place: calm, dark and flat. Colours are ARGB,
// sizes are pixels at 1024x768 (layout tables scale them to the screen).
// Pages and widgets name these instead of writing numbers.
#pragma once

#include "platform/uefi/types.h"

namespace theme {

// Colours.
inline constexpr UINT32 Page = 0xFF0F1318;
inline constexpr UINT32 Bar = 0xFF161C23;    // bars and the side panel
inline constexpr UINT32 Card = 0xFF1D252E;   // cards and dialogs
inline constexpr UINT32 Field = 0xFF28333F;  // fields and hovered rows
inline constexpr UINT32 Divider = 0xFF34414F;
inline constexpr UINT32 Text = 0xFFF2F5F8;
inline constexpr UINT32 SecondaryText = 0xFFA3AFBC;  // secondary text and help
inline constexpr UINT32 Greyed = 0xFF66727F;
inline constexpr UINT32 Accent = 0xFF3DD6B5;  // focus, current tab, switch on, curves
inline constexpr UINT32 FocusedRow = 0xFF17433E;
inline constexpr UINT32 Warning = 0xFFFFB84D;
inline constexpr UINT32 Danger = 0xFFFF6B6B;
inline constexpr UINT32 Transparent = 0x00000000;

// Text sizes.
inline constexpr INT32 TitleText = 22;
inline constexpr INT32 RowText = 16;  // rows and buttons
inline constexpr INT32 HelpText = 14;
inline constexpr INT32 MonitorText = 12;

// Space comes in steps of 4 and 8.
inline constexpr INT32 Step = 4;
inline constexpr INT32 Gap = 8;
constexpr INT32 Space(INT32 steps) { return steps * Step; }

// Shared extents.
inline constexpr INT32 ScreenWidth = 1024;
inline constexpr INT32 ScreenHeight = 768;
inline constexpr INT32 RowHeight = 32;
inline constexpr INT32 ButtonHeight = 32;
inline constexpr INT32 ButtonWidth = 112;
inline constexpr INT32 FieldHeight = 28;
inline constexpr INT32 DividerHeight = 2;
inline constexpr INT32 CardPadding = 24;
inline constexpr INT32 PromptLeft = 24;  // prompts share this left edge
inline constexpr INT32 ValueLeft = 520;  // values share this one

// The frame of a focused control: always visible, never like hover.
inline constexpr UINT32 FocusBorder = Accent;
inline constexpr UINT32 HoverFill = Field;

}  // namespace theme
