// The information box: a message shown for a number of seconds while POST
// goes on. Its timer only marks the box; the next flush erases it.
#pragma once

#include "platform/uefi/system_table.h"

class MessageBoxControl;
// The box shown last (NULL when none).
extern MessageBoxControl *gInfoBox;

// Puts back what lay under every box whose time ran out, and frees them.
void RemoveExpiredInfoBoxes();
