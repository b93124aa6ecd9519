// The texts of the setup's Driver Health rows: a driver's name (or device
// path) with its own status, and a controller's name with the status its
// driver reports now. Every text is a new pool copy for the caller to free;
// NULL leaves the row's prompt as it was.
#pragma once

#include "engine/forms/driver_health/driver_health_list.h"

// Driver n among the handles with Driver Health.
CHAR16 *GetDriverHealthDriverName(UINT16 n);
// Reads the node's status again and keeps it in the node; NULL when the
// driver cannot report on it.
CHAR16 *GetDriverHealthControllerName(DriverHealthNode *node);
