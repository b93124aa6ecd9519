// The Internet path of the flash tool: its entry from the flash page, and
// the download of the offered image into the flash steps.
#pragma once

#include "platform/uefi/types.h"

struct SetupNodeItem;

// Opens the network page over the flash page once the network stack is on;
// a link still up from an earlier visit goes straight to the index check.
void EnterInternetUpdate();
// EnterInternetUpdate as the handler of the flash page's Internet button:
// only an activation opens it (pointer enter and leave are ignored).
void InternetButtonHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// Downloads the offered image (unpacked and copied to USB volumes) with the
// progress window, and hands it to the flash steps: a driver the build
// trusts is started, checked, confirmed by the user and written.
void DownloadAndFlash();
