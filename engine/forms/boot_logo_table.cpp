#include "engine/forms/boot_logo_table.h"

BootLogoTable *gBootLogoTable = nullptr;
UINTN gBootLogoTableKey = 0;
