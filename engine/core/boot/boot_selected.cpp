// The fall-back walks the same numbering as the menu, so the entry chosen
// is never started a second time and a disabled one never at all.
#include "engine/core/boot/boot_selected.h"

#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/handshake.h"

UINT16 gBootNowSelection = 0;

namespace {

constexpr UINTN kInBootOrder = 1;

}  // namespace

void BootSelectedThenOthers() {
  if (gEnterSetup == 1) return;
  BootNthOption(gBootNowSelection, kInBootOrder);
  const UINT16 count = CountBootEntries();
  for (UINT16 n = 0; n < count; ++n) {
    if (n == gBootNowSelection || IsBootOptionDisabled(n, 0, TRUE, TRUE)) continue;
    BootNthOption(n, kInBootOrder);
  }
}
