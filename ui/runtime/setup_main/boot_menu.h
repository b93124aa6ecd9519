// The boot menu that POST asked for, shown from inside the graphical setup:
// the screen is kept while the menu runs and the chosen entry boots, and put
// back (in its mode) when the boot returns or setup was chosen instead.
#pragma once

class CSetupContent;

void RunBootMenuFromSetup(CSetupContent &content);
