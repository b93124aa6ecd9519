// One run of the graphical setup: the graphics mode and screen, the core
// pointer, the board's image package, the main function and what follows
// it (clearing the screen, stopping input, a requested reset).
#pragma once

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/graphics.h"
#include "platform/uefi/system_table.h"

extern EFI_GRAPHICS_OUTPUT_PROTOCOL *gGraphicsOutput;
extern UINT32 gScreenWidth;
extern UINT32 gScreenHeight;
// Screen width / 1024 and height / 768 of the run in progress.
extern float gScaleX;
extern float gScaleY;
// NULL when the firmware has no core pointer.
extern CORE_POINTER_PROTOCOL *gPointerProtocol;
// The core pointer is busy with input of its own (its busy query says so);
// false without a pointer. What would redraw under it waits.
bool PointerServiceBusy();
// Set by the setup pages after their first-entry work; cleared when the run ends.
extern UINT8 gSetupPagesPrepared;

// EFI_NOT_FOUND without a graphics output or a core pointer (nothing is
// built); EFI_SUCCESS after the user left. A reset requested meanwhile
// does not return.
EFI_STATUS RunGraphicalSetup(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

// Sets the mode of the build's setup resolution; without one the current
// mode stays.
void SelectSetupGraphicsMode();
// Releases the pointer, the input panel's cursor service and the fonts.
void StopGraphicalSetupInput();
