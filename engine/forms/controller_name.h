// The name a driver gives the controller (or the controller's child) that
// it manages, for lists of devices and their health.
#pragma once

#include "platform/uefi/types.h"

// Asks every driver that opened a protocol of the controller (by driver, or
// by child controller for child) for its name: Component Name 2 in "en-US"
// then "en", then Component Name in "eng". The driver's own text, not a
// copy. childFound (may be NULL) is set to 1 when the child's opener named it.
bool GetControllerName(EFI_HANDLE controller, EFI_HANDLE child, CHAR16 **name, UINT8 *childFound);
