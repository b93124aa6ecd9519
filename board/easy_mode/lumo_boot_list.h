// The easy mode's boot list: the boot entries in a strip the user
// reorders by dragging. A drop puts the new order straight into the
// cache, in the places the listed entries held, so a later save writes it
// and a discard or defaults undo it; nothing is left to be applied again.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// Fills the list from the cached "BootOrder"; nothing when it has none.
void BuildLumoBootList(SetupNode *list);
// Releases the list's entries and leaves it empty.
void DestroyLumoBootList(SetupNode *list);
// Stores the entries in the order their buttons now stand on the screen;
// false when the cache has no such order or the buttons do not match it.
bool StoreLumoBootOrder(SetupNode *list);
// The strip's drop.
void LumoBootListCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
