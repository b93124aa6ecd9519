// A cheap varying number for protocol identifiers (DNS transaction ids,
// PPP magic numbers): not for secrets.
#pragma once

#include "platform/uefi/types.h"

UINT32 GetTimeRandom();
