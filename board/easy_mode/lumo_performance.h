// The easy mode's performance-mode card, its "Switch all" arrangement,
// and the actions of its keys and buttons that lead elsewhere.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// The mode stored (Customized after a hand edit of its overclocking
// settings) and the number of modes, the mode kept to the last.
void LoadLumoPerformanceMode();
// The card shows the page's mode: its name in its colour and its pictures.
void ShowLumoPerformanceMode();
// The mode chosen goes into the cached settings (nothing without modes).
void StoreLumoPerformanceMode();

void LumoNextPerformanceMode(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void LumoPreviousPerformanceMode(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void LumoNextModeButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// The boot list takes the whole column, or gives the mode card its place.
void LumoSwitchAllCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

void OpenEasyModeBootMenu();
void OpenEasyModeSaveSummary();
