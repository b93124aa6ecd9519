// On the host a power-on is a process of its own: its globals go with it.
#include "platform/image_entry.h"

void RunCrtDestructors() {}
