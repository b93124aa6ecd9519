#include "engine/core/hook_stubs.h"

void EmptyStub() {}

UINTN ReturnZeroStub(void *) { return 0; }

BOOLEAN ReturnFalseStub() { return FALSE; }
