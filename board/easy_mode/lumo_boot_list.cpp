#include "board/easy_mode/lumo_boot_list.h"

#include "board/advanced_mode/frame_buttons.h"
#include "board/easy_mode/easy_mode.h"
#include "board/easy_mode/easy_mode_ids.h"
#include "board/easy_mode/easy_mode_layout.h"
#include "board/front_page/boot_entry_list.h"
#include "engine/core/cached_values.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"

namespace {

INT32 EntryLook(BootOptionClass kind) { return static_cast<INT32>(EasyNode::BootEntry) + static_cast<INT32>(kind); }

}  // namespace

void BuildLumoBootList(SetupNode *list) { AppendBootEntryButtons(list, EntryLook, EasyModeLayout()); }

void DestroyLumoBootList(SetupNode *list) { RemoveBootEntryButtons(list); }

bool StoreLumoBootOrder(SetupNode *list) {
  const std::optional<std::vector<UINT16>> order = DraggedBootOrder(list);
  if (!order) return false;
  return !EFI_ERROR(SetVariableValue(setup_index::kBootOrder, 0, order->size() * sizeof(UINT16), order->data()));
}

void LumoBootListCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  gFocusItem = item;
  StoreLumoBootOrder(FindNodeById(gLumoModePageNode, static_cast<INT32>(EasyNode::BootList)));
}
