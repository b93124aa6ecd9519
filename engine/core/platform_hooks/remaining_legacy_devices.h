// After a legacy boot returns to the engine: the further devices of the
// legacy group that was booted get their turn, by the group's path.
#pragma once

// Nothing without a compatibility module or when "BootCurrent" names no
// legacy group of two or more devices.
void BootRemainingLegacyDevices();
