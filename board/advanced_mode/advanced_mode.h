// The advanced mode as the setup's content: the frame, its tabs and
// pop-ups and the prebuilt form pages, built on the first entry; every
// entry shows the frame with the page of the start form.
#pragma once

#include "platform/uefi/types.h"

// Builds the frame, the tabs, the FAQ pop-up, the monitor list and the
// form pages of the root, the start form and the main tabs.
void BuildAdvancedModePages();

// The setup-entry hook: the advanced mode becomes the setup's content and
// fills its fields of the board's page table.
void OpenAdvancedModeSetup();
