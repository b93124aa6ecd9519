// Readying the setup variables for a boot with defaults: variables that
// storage lacks start at their standard default, and the engine's own
// variable is brought to its full length.
#pragma once

#include "platform/uefi/types.h"

// Loads the default tables, rebuilds the current cache filled from the
// standard defaults and lengthens a short engine variable in storage. The
// snapshot is dropped in every case. The first error of the defaults or
// the cache build, else EFI_SUCCESS.
EFI_STATUS EnsureSetupVariables();
