// The message a boot-flow rule shows on the text screen when its request is
// handled, and the timer that takes it down again after the rule's number
// of seconds.
#pragma once

#include "engine/core/boot/boot_flow_table.h"

// Shows the record's message in a box on a cleared text screen; a record
// with seconds gets a timer that closes the box. A box still shown from
// an earlier record is closed first. Nothing for a record without message.
EFI_STATUS ShowBootFlowMessage(const BootFlowRecord &record);
// Whether a boot-flow message is on the screen.
bool BootFlowMessageShown();
