// The start every image shares, in the firmware and on the host: record the
// firmware's services, run the image's own entry function, and undo the
// image's globals when that function fails (the firmware unloads an image
// whose entry fails, so its destructors must run first).
#pragma once

#include "platform/uefi/system_table.h"

using EFI_IMAGE_ENTRY_POINT = EFI_STATUS(EFIAPI *)(EFI_HANDLE ImageHandle, EFI_SYSTEM_TABLE *SystemTable);

EFI_STATUS RunImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *systemTable, EFI_IMAGE_ENTRY_POINT entry);

// Runs the destructors of the image's globals: the C runtime's in the
// firmware; nothing on the host, where a power-on ends with its process.
void RunCrtDestructors();
