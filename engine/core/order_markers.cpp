#include "engine/core/order_markers.h"

UINT16 gDisabledBootMarker = kHighestOptionNumber;
UINT16 gDisabledDriverMarker = kHighestOptionNumber;
