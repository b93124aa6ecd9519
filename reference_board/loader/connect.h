// Connects every controller to its drivers, so that disks, USB devices and
// network cards exist before boot options are made.
#pragma once

namespace board {

void ConnectAllControllers();

}  // namespace board
