// The turning picture of the tuning wizard's first opening: starts it with
// its picture and a tick callback, and stops it for good.
#pragma once

#include "platform/uefi/types.h"

class CControl;

namespace intro_spin {

using Tick = void (*)(void *context, UINT64 ticks);

// picture is the widget of an animated-picture node.
void Start(CControl *picture, UINT16 imageId, Tick tick);
// Stops the turning and drops the callback.
void Stop(CControl *picture);

}  // namespace intro_spin
