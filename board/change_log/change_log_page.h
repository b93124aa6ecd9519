// The change log: a pop-up that lists "BiosEventLog", the time stamp and
// the changes of the last save, which the advanced mode's "Last Modified"
// button opens.
#pragma once

#include "ui/runtime/setup/setup_node.h"

extern SetupNode *gChangeLogPageNode;

SetupNode *BuildChangeLogPage();
// Frees the pop-up and the lines read, as the setup ends.
void ReleaseChangeLogPage();
// Builds the pop-up anew and shows it.
void OpenChangeLogPage();

// Fills the list (choice -1) from the variable; any other choice does
// nothing. Returns 0.
INT32 ChangeLogListCallback(SetupNodeItem *item, INT32 *choice);
