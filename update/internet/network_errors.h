// The outcomes the network page reports in its message panel, and the
// check of the update index that leads to the note panel or to one of them.
#pragma once

#include "platform/uefi/types.h"

enum class NetworkError : UINTN {
  NoLink = 0,    // no adapter, or the link did not come up: nothing to stop
  Setup = 1,     // the link came up but a later step failed
  Index = 2,     // the index could not be fetched or holds no entry
  Download = 3,  // the image could not be fetched or unpacked
  UpToDate = 4,  // the index offers nothing newer
};

// Fills the message panel for the kind and shows it; kinds Setup, Index
// and Download end the link first, and the flash page's Internet button
// then reads offline.
void ShowNetworkError(NetworkError kind);

// Fetches the update index over the link that is up. An index whose newest
// version is above the running one is offered on the note panel; otherwise
// the message says so.
void CheckUpdateIndex();

// The running firmware's version, as the index numbers versions.
UINT64 RunningFirmwareVersion();
