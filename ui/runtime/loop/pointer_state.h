// One pointer sample as the event loop reads it: the position and which
// single button or wheel notch the core pointer reported.
#pragma once

#include "platform/uefi/types.h"

struct PointerState {
  UINT32 X = 0;
  UINT32 Y = 0;
  bool Left = false;
  bool Right = false;
  bool Middle = false;
  bool WheelUp = false;
  bool WheelDown = false;
};
