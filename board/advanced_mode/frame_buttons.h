// What the frame's buttons and its root do. Each is a board item's
// handler: called with the item, the event's value and the event record
// (its code first).
#pragma once

#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/setup_node.h"

void LanguageButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void HotKeysButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void FaqButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void LastModifiedButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void LumoModeButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// F7: from the frame to the easy mode, keeping the item focused for the
// way back. Elsewhere (and without an easy mode) nothing happens.
void ToggleLumoModeHotKey(void *, void *, void *);
// The item focused when the frame was left for the easy mode.
extern SetupNodeItem *gLumoModeReturnItem;
// The monitor panel's tick.
void MonitorPanelCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// The x of the hot-keys tooltip for the pointer at (pointerX, pointerY):
// the pointer's own, or 125 pixels in from the right edge when the box
// would reach the screen's right edge or come within 57 of its bottom.
INT32 TopBarTooltipX(INT32 pointerX, INT32 pointerY, INT32 screenWidth, INT32 screenHeight);

// The event code of a handler's event record.
// Activation when none is given.
WidgetEvent EventCodeOf(const void *event);
