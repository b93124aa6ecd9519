// Driver entry of the fan control: the setup's first entry prepares the
// fan data.
#pragma once

void RegisterFanControlPages();
