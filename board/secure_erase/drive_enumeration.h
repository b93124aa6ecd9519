// Finding the drives the secure-erase page lists: the namespaces of the
// board's NVMe controllers first, then the solid-state drives on the
// board's SATA controllers. Drives attached later are not seen.
#pragma once

#include "board/secure_erase/erasable_drive.h"

// Empties list and fills it. A pass-thru error other than the end of a
// controller's namespaces stops the walk of NVMe drives with what was
// found so far.
void EnumerateErasableDrives(ErasableDriveList &list);

// The port text of a SATA drive: "M.2" for a port on the board's M.2
// socket, else "P" and the port number from 1.
void SataPortText(const BoardSataDevice &device, CHAR16 (&text)[kDrivePortChars + 1]);
