#include "engine/core/boot_password.h"

UINT32 gAccessLevel = static_cast<UINT32>(AccessLevel::None);

// No password can be installed until the engine setup variable carries one.
UINT8 PasswordState() { return 0; }
