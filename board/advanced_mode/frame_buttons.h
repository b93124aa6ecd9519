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

// The event code of a handler's event record.
// Activation when none is given.
WidgetEvent EventCodeOf(const void *event);
