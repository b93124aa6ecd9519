// Announcing a moment of POST or boot to other drivers: a NULL interface
// of the event's GUID is installed on a new handle and removed at once, so
// that every protocol-notify listener of that GUID runs.
#pragma once

#include "platform/uefi/types.h"

EFI_STATUS SignalNamedEvent(const EFI_GUID &name);
