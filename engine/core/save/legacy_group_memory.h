// Keeping the legacy group the setup shows across a rebuild of the values:
// the group is remembered by its option number and found again afterwards,
// and setup variable 15 then holds its device count again.
#pragma once

#include "platform/uefi/types.h"

struct RememberedLegacyGroup {
  bool Present = false;
  UINT16 Number = 0;
};

// The current group, forgotten when it is no longer an option of the list.
RememberedLegacyGroup RememberLegacyGroup();
// Makes the remembered option the current group again and writes its
// device count into variable 15; nothing when it is gone.
void RestoreLegacyGroup(const RememberedLegacyGroup &group);
