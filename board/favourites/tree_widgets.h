// Expanding and collapsing the tree nodes of the favourites page's
// trees, which the page reaches through their setup nodes.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// Expands (or collapses) every expandable tree node of the subtree.
void ExpandTreeNodes(SetupNode *tree, bool expand);
