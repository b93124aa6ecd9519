#include "engine/core/reset_request.h"

UINT8 gResetRequested = 0;
