// The shared do-nothing functions of the hook table: a hook group may list
// them, and anchors use them as defaults.
#pragma once

#include "platform/uefi/types.h"

void EmptyStub();
UINTN ReturnZeroStub(void *context);
BOOLEAN ReturnFalseStub();
