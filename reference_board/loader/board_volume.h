// The firmware volume linked into the loader: the Foyer driver and the
// board's drivers, as the image build generates it.
#pragma once

#include "platform/uefi/types.h"

extern "C" {
extern const UINT8 gBoardVolume[];
extern const UINT64 gBoardVolumeSize;
}
