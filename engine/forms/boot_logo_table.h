// The ACPI table that tells the operating system where the boot logo is,
// so that it can keep the logo on screen while it starts.
#pragma once

#include "platform/uefi/types.h"

struct BootLogoTable;

// The installed table (NULL when none) and the key its installation returned.
extern BootLogoTable *gBootLogoTable;
extern UINTN gBootLogoTableKey;
