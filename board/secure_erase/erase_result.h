// The result of one secure-erase attempt, as the page answers it.
#pragma once

#include "platform/uefi/types.h"

enum class EraseResult : UINT8 {
  Done = 0,
  Frozen = 1,
  PasswordNotSet = 2,  // SECURITY SET PASSWORD failed, or security stayed off
  IdentifyFailed = 4,
  EraseUnitFailed = 5,
  ErasePrepareFailed = 6,
  // Not supported, a failed NVMe format, or an erase unit the drive aborted.
  NotErased = 7,
};
