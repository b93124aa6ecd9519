// The reference board's estimate of what a tuning gains, in percent, for
// a usage scenario and a processor cooler.
#pragma once

#include "platform/uefi/protocols/tuning.h"

namespace board {

// Out-of-range answers estimate as the least a tuning gives.
UINT8 EstimateTuningGain(TuningTarget target, UINT8 scenario, UINT8 cooler);

}  // namespace board
