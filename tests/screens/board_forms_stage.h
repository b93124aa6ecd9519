// The board's own forms and setup data for shots of the pages built over
// them, loaded as the setup's start loads them, and let go again after the
// picture.
#pragma once

// The forms in HII (unless another shot left them there), the setup data,
// the form tables and the current values; false when any is missing.
bool LoadBoardFormsForShot();
// The frame's tree, the form tables, the caches and the forms this file
// registered, before the next shot and the machine's end.
void ReleaseBoardFormsShot();
