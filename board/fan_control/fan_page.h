// The fan control page: the fan list, a curve per fan, the mode bar, the
// PWM/DC switch and the action buttons, over FanPageState; and the chassis
// group pop-up that shares a mode between the chassis fans. Opened by F6,
// the advanced frame's fan button and the easy mode's fan buttons.
#pragma once

#include "ui/runtime/setup/setup_node.h"

extern SetupNode *gFanPageNode;
extern SetupNode *gChassisGroupPopupNode;

// The buttons' callback: an activation (no event) opens the page; the
// pointer entering shows the fan tooltip, leaving hides it.
void OpenFanControlPage(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// F6 (and the easy mode's fan button, which runs F6's handler): opens the
// page from the advanced mode's frame or the easy mode.
void FanPageHotKey(void *, void *, void *);
// Opens the page.
void ShowFanControlPage();
