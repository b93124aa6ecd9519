// Drive names in boot-option names: when setup is entered, every boot
// option that names a partition by its short-form hard-drive path shows
// the drive it is on (its port or M.2 slot and the drive's name), or that
// the drive is not present.
#pragma once

void NameBootOptionDrives();
