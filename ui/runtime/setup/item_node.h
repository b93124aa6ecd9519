// A new setup node with an item made for it alone, which goes with the
// node: how the setup's pages build the nodes of their own rows.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// The node, its item tagged and of the kind, owing its widget the content
// update; null, with nothing left allocated, when out of memory.
SetupNode *NewItemNode(ItemTag tag, UINT32 kind);
