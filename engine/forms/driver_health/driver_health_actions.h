// What choosing a controller row of the setup's Driver Health page does:
// the action the controller's status asks for (show the driver's messages,
// repair, open the driver's configuration form, reconnect, reboot).
#pragma once

#include "engine/forms/ifr/form_tables.h"

// Acts on node n of the current controller list; nothing for an n past its
// end. A configuration form found for the controller becomes the row's
// destination page.
void ProcessDriverHealthController(ControlInfo *control, UINT16 n);
