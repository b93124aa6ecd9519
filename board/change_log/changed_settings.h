// Collecting the board's settings whose current value differs from the
// value stored: what the save summary lists and the change log records.
#pragma once

#include "board/change_log/change_entries.h"

// Every shown or greyed ONE_OF, CHECKBOX, NUMERIC and STRING question of
// the board's setup pages (in page-list order, the pages of the frame's
// own tools left out) whose value as the user sees it differs between the
// values setup was entered with or last saved (gEntryValueSnapshot) and
// the current ones, appended to entries.
void CollectChangedSettings(ChangeEntries &entries);
