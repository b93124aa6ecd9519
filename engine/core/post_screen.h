// The start of the POST screen once the console is complete: the sign-on,
// which records the console-control interface and settles between the
// quiet-boot logo and the text POST screen, the boot password, and the
// start of the POST keys.
#pragma once

#include "platform/uefi/protocols/console.h"

extern EFI_CONSOLE_CONTROL_PROTOCOL *gConsoleControl;
extern UINT8 gQuietBoot;
// Each start-up step has its own done flag: either may be the one still due.
extern UINT8 gSignOnShown;

void ShowSignOnMessage();
void StartPostScreen();
// A black fill of the whole graphics screen; nothing without one.
void ClearGraphicsScreen();
