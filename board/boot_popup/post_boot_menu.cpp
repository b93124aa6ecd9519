// Hidden entries get the hidden text id, which the option-list pop-up
// leaves out while keeping every item's index, so the index chosen is the
// entry's own.
#include "board/boot_popup/post_boot_menu.h"

#include "engine/core/boot/boot_now_list.h"
#include "engine/core/boot/boot_selected.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/option_list_popup.h"

namespace {

// The pop-up takes its count and gives back its choice as UINT16, so a longer list could not be
// passed on.
constexpr UINT32 kMostItems = 0xFFFF;

}  // namespace

EFI_STATUS ShowBootOptionPopup() {
  // Reset first, so every early return leaves the selection at 0.
  gBootNowSelection = 0;
  // One item more than the entries, for "Enter Setup". Three entries make four items, with "Enter
  // Setup" at index 3.
  const UINT32 count = gBootNowCount + 1;
  if (count > kMostItems) return EFI_SUCCESS;
  PoolPtr<PostMenuItem> items(static_cast<PostMenuItem *>(AllocateZeroPool(sizeof(PostMenuItem) * count)));
  if (!items) return EFI_OUT_OF_RESOURCES;
  for (UINT32 i = 0; i < gBootNowCount; ++i) {
    const CHAR16 *name = gBootNowList[i].Name;
    // The pop-up takes string ids and not pointers, so each name is first put into the engine's
    // string package.
    items[i].Text = name != nullptr ? HiiSetStringAllLanguages(gEngineHiiHandle, 0, name) : kPostMenuHiddenText;
  }
  const UINT32 enterSetup = count - 1;
  items[enterSetup].Text = static_cast<UINT16>(EngineString::EnterSetup);

  UINT16 chosen = 0;
  const EFI_STATUS status = ShowOptionListPopup(gEngineHiiHandle, static_cast<UINT16>(EngineString::SelectBootDevice),
                                                static_cast<UINT16>(EngineString::BootMenuLegend), items.get(),
                                                static_cast<UINT16>(count), &chosen);
  // Leaves before chosen is looked at: it still holds its initial 0 if the pop-up set nothing,
  // which would pass for the first entry.
  if (EFI_ERROR(status)) return status;
  if (chosen == enterSetup) {
    gEnterSetup = 1;
    DebugTrace(0, "Foyer: boot menu chose setup\n");
  } else {
    // What is recorded is the Index field of the entry, not its position in the list.
    gBootNowSelection = static_cast<UINT16>(gBootNowList[chosen].Index);
    DebugTrace(0, "Foyer: boot menu chose entry %d\n", gBootNowSelection);
  }
  return status;
}
