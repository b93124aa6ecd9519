#include "engine/core/graphical_setup.h"

UINT8 gInGraphicalSetup = 0;

EFI_STATUS LaunchGraphicalSetup() { return EFI_NOT_FOUND; }
