// The save summary: before the setup saves and resets, a pop-up lists
// every setting that differs from its stored value; its "Ok" saves, keeps
// the list with a time stamp in "BiosEventLog" and ends the setup with a
// reset.
#pragma once

#include "ui/runtime/setup/setup_node.h"

extern SetupNode *gSaveSummaryPageNode;

// Menu action 9 and F10: builds the pop-up anew and shows it, "Ok" focused.
void OpenSaveSummaryPage(void *);
SetupNode *BuildSaveSummaryPage();
// Frees the pop-up, the changes collected and the log not saved, as the
// setup ends.
void ReleaseSaveSummaryPage();

// Fills the list (choice -1) from a new collection; any other choice does
// nothing. Returns 0.
INT32 SaveSummaryListCallback(SetupNodeItem *item, INT32 *choice);

// Saves; on success records the collected changes, when there are any,
// and ends the setup with a reset. A refused save stays in the setup and
// records nothing.
void SaveSummaryOkButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
