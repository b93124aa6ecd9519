// A page of the board that shows the graphical runtime by itself: a title
// and rows of text in five scripts, which take the keyboard focus in turn
// (Up and Down, Tab and Shift+Tab, or a click). The board opens it in place
// of the setup pages when the variable "FoyerSamplePage" is present, as the
// machine tests make it.
#pragma once

#include "platform/uefi/types.h"

// {B3F1D6A2-5C47-4E8B-9A1D-6E2F0C7B4D19}: the board's own variables.
inline constexpr EFI_GUID kBoardVariableGuid = {
    0xB3F1D6A2, 0x5C47, 0x4E8B, {0x9A, 0x1D, 0x6E, 0x2F, 0x0C, 0x7B, 0x4D, 0x19}};

// The setup-entry hook: when the variable is present, the graphical setup
// shows the sample page.
void OpenSamplePageWhenAsked();
