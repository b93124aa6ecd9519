// A list of boot entries to drag, as the easy mode and the boot priority
// page show it: a button for each entry of the cached boot order that can
// be shown (not a disabled marker, not a hidden option, not a number
// without an option), each carrying its option number and its place in
// the order. A drop reorders those entries among the places they hold.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "board/front_page/boot_option_class.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup/setup_node.h"

struct BootEntryRecord {
  UINT16 StringId = 0;  // first: the button's text
  UINT16 OptionNumber = 0;
  UINT16 Position = 0;  // in the cached order
};
static_assert(sizeof(BootEntryRecord) <= sizeof(SetupNodeItem::BoardData));

// The layout group of an entry of each class.
using BootEntryLook = INT32 (*)(BootOptionClass kind);

// Appends the entries under list and gives them their looks; false when
// the cache has no boot order.
bool AppendBootEntryButtons(SetupNode *list, BootEntryLook look, std::span<const LayoutRow> layout);
// Releases the entries and leaves the list empty.
void RemoveBootEntryButtons(SetupNode *list);
// Puts the nodes in the order their widgets show them: the order of their
// views in a strip, else their places on the screen.
void OrderAsShown(std::vector<SetupNode *> &nodes);
// The cached order with the entries put in the order their buttons stand
// on the screen; the buttons then stand for their new places. Nothing
// when the cache has no order or the buttons no longer match it.
std::optional<std::vector<UINT16>> DraggedBootOrder(SetupNode *list);
