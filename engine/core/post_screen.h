// The start of the POST screen once the console is complete: the sign-on,
// which records the console-control interface and settles between the
// quiet-boot logo and the text POST screen, and the start of the POST keys.
#pragma once

#include "platform/uefi/protocols/console.h"

extern EFI_CONSOLE_CONTROL_PROTOCOL *gConsoleControl;
extern UINT8 gQuietBoot;

void ShowSignOnMessage();
void StartPostScreen();
// A black fill of the whole graphics screen.
void ClearGraphicsScreen();
