// Discarding the edits of this setup session: the current values are read
// again from storage, with the language the last save chose.
#pragma once

#include "platform/uefi/types.h"

// With confirm the "Load Previous Values" question comes first; its
// refusal is returned as the box's answer. Otherwise the status of the
// announcement that the values were reloaded.
UINTN LoadPreviousValues(BOOLEAN confirm, UINTN unused);
