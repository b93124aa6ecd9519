// Tree operations on setup nodes and the raising of their pending updates.
// None allocates or fails; searches report absence as null.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// Links child as the last child of parent.
void AppendChildNode(SetupNode *parent, SetupNode *child);
// Links child into parent's children right after after (first when null).
void InsertChildAfter(SetupNode *parent, SetupNode *after, SetupNode *child);
// Unlinks child from parent's children; the child keeps its subtree.
void RemoveChildNode(SetupNode *parent, SetupNode *child);

// The first descendant of root (root itself excluded), in pre-order, whose
// NodeId is id.
SetupNode *FindNodeById(SetupNode *root, INT32 id);
// The first node of root's subtree (root included), in pre-order, bound to
// item.
SetupNode *FindNodeByControl(const SetupNodeItem *item, SetupNode *root);

// Raises the node's pending update to at least level.
void RaiseUpdateLevel(SetupNode *node, UpdateLevel level);

// Calls visit on node and its descendants, parents before children.
template <typename Visit>
void ForEachNode(SetupNode *node, Visit &&visit) {
  if (node == nullptr) return;
  visit(node);
  for (SetupNode *child = node->FirstChild; child != nullptr; child = child->Next) ForEachNode(child, visit);
}
