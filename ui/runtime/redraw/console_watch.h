// While the graphical setup owns the screen, another driver may still write
// through the text console, as a driver's own question pop-up in a form
// callback does: the console draws its cells over the setup's pixels, and
// the setup, which copies only what changed, would leave them there once
// the pop-up has gone. For the run the watch stands in the system table for
// the text output, passes every call on, and has the whole screen composed
// again after each call that may draw.
#pragma once

// Nothing without a text output or when the watch is in place already.
void StartConsoleWatch();
// Puts the text output back, unless another has taken the watch's place.
void StopConsoleWatch();
