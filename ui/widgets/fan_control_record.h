// The fan record as the fan widgets read it. The fan page hands them a
// copy whose curves it has converted to chart pixels: a point's
// temperature is its x and its duty its y.
#pragma once

#include "platform/uefi/protocols/fan_control.h"

// The preset curve of a mode; NULL for the manual mode and unknown ones.
inline const FanCurve *PresetCurve(const FanControlRecord &record, UINT32 mode) {
  switch (static_cast<FanMode>(mode)) {
    case FanMode::Standard:
      return &record.Standard;
    case FanMode::Silent:
      return &record.Silent;
    case FanMode::Turbo:
      return &record.Turbo;
    case FanMode::FullSpeed:
      return &record.FullSpeed;
    default:
      return nullptr;
  }
}
