// Handing the engine's context to the companion module before the engine
// forwards a box or the password prompt to it.
#pragma once

#include "engine/core/companion_protocol.h"

// The companion's interface once found; NULL while there is none.
extern COMPANION_PROTOCOL *gCompanionInterface;
// A word of engine state that only the companion reads and writes.
extern UINT32 gCompanionWord;

// Finds the companion (its locate status when there is none), shares every
// context value through ShareContextValue, then lets it initialise.
// Returns the status of the last value shared. The values are live
// pointers into the engine: the HII handle, the language table and the
// graphics output travel in the first pointer (the language count as a
// pointer in the second), every other value as its address in the second.
EFI_STATUS ShareEngineContext();
