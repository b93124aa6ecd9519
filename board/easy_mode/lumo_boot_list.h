// The easy mode's boot list: a button for each entry of the cached boot
// order that can be shown, in a strip the user reorders by dragging. A
// drop puts the new order straight into the cache, in the places the
// listed entries held, so a later save writes it and a discard undoes it.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// The data of a boot entry's button.
struct LumoBootEntryRecord {
  UINT16 StringId = 0;  // first: the button's text
  UINT16 OptionNumber = 0;
  UINT16 Position = 0;  // in the cached order
};
static_assert(sizeof(LumoBootEntryRecord) <= sizeof(SetupNodeItem::BoardData));

// Fills the list from the cached "BootOrder"; nothing when it has none.
void BuildLumoBootList(SetupNode *list);
// Releases the list's entries and leaves it empty.
void DestroyLumoBootList(SetupNode *list);
// Stores the entries in the order their buttons now stand on the screen;
// false when the cache has no such order or the buttons do not match it.
bool StoreLumoBootOrder(SetupNode *list);
// The strip's drop.
void LumoBootListCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
