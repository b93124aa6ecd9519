// The easy mode: one page that summarises the system (firmware, processor,
// memory, drives, temperatures, voltages and fans) and offers the settings
// most people change: the performance mode and the boot order. F7 or its
// button goes to the advanced mode and back.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

extern SetupNode *gLumoModePageNode;

// Builds the page once, with the information texts of this power-on.
void FillLumoModeSystemInfo();
// Shows the page with its boot list made afresh; returns 0.
UINTN RefreshLumoModePage(void *ignored);
// Values loaded behind the shown page (the optimized defaults): its boot
// list made again from the cached order and its mode read again.
void ReloadLumoModePage();
// Back to the advanced mode's frame, the mode chosen stored; returns 0.
UINTN ReturnToAdvancedMode(void *ignored);
// The page is the one shown.
bool LumoModePageShown();

// The root's timer: the fan readings, the information cycle and the
// temperature graph.
void LumoModeItemHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// Driver entry: the runtime and the hot keys learn the page.
void RegisterEasyModePages();
