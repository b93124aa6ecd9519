// The pop-up in which the user sets the firmware clock: six number fields
// (month, day and year; hour, minute and second) that follow the clock
// until the first one is edited, "Save" to write the time and "Cancel" to
// leave it. The calendar clocks of the setup's pages open it.
#pragma once

#include "platform/uefi/types.h"

struct SetupNode;
struct SetupNodeItem;

// The page's root; null until first opened.
extern SetupNode *gDateTimePageNode;
// Set while the fields follow the clock.
extern bool gDateTimeLive;

// Reads the clock into the fields and shows the page, built anew.
void OpenDateTimePage();
// OpenDateTimePage as the row callback of a calendar clock.
void DateTimeCalendarCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// Builds the page's nodes into gDateTimePageNode (the old ones released).
void BuildDateTimePage();

// The page's row callbacks.
// The page timer: while live, the fields take the clock again.
void DateTimeTick(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// With an argument a field began to be edited, which ends the following;
// without one a value was stored and the page shows it.
void DateTimeFieldCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// Writes the fields to the clock and returns to the page shown before; a
// clock that refuses them is reported and the page stays.
void DateTimeSave(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// Back to the page shown before, the clock untouched.
void DateTimeCancel(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
