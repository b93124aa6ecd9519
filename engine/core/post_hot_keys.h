// The POST hot keys: setup, boot menu, Key#### boot options, the board's
// key handlers, and Tab from the logo to the text screen. Polled by a
// 0.5 s timer from the start of the POST screen until the handshake.
#pragma once

#include "platform/uefi/protocols/console.h"

extern EFI_EVENT gPostTimerEvent;
extern UINT8 gBootMenuMessageShown;

// A board's POST key check: claims the key by returning TRUE and a callback.
using PostKeyCallback = void (*)();
using PostKeyHandler = bool (*)(UINT16 scanCode, CHAR16 character, UINT32 shiftState, PostKeyCallback *callback);
// The callback of the last key a handler claimed (boot flow 0x1005).
extern PostKeyCallback gPostKeyCallback;

void CheckForPostHotKeys(EFI_EVENT event, void *context);
// Creates the periodic timer (once) and signals it at once.
EFI_STATUS StartPostKeyTimer();
// The handshake polls the keys itself from here on.
void StopPostKeyTimer();
// Leaves the quiet-boot logo for the text POST screen.
void LeaveLogoForTextScreen();
