// Keeps widgets in step with their items: the pending update levels of a
// subtree are raised by marking and applied by synchronising, parents
// before children.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// Asks every node of the subtree with a format for its current display
// data and raises the levels of those that must show it again.
void MarkNodeForUpdate(SetupNode *node);
// One-of values (0x1000A) with a payload: at least a content update.
void MarkOptionNodesForUpdate(SetupNode *node);
// Numeric and string values (0x10012) with a payload: content, and text
// for their parent.
void MarkEntryNodesForUpdate(SetupNode *node);

// Applies and clears the pending levels of the subtree.
void SyncNodeWidget(SetupNode *node);
void SyncNodeState(SetupNode *node);
void SyncNodeText(SetupNode *node);
void LoadNodeContent(SetupNode *node);

// Re-evaluates the conditions of one question row (item kind 0x10012) and
// the display data of its value (and, withValues, its prompt).
void UpdateNodeConditions(SetupNode *row, bool withValues);
// Every question row of a form page; a form-page node stands for its form.
void UpdateChildConditions(SetupNode *page);
// The form page node of node's subtree (item kind 0x10011): node itself,
// else the first that a child without a hidden widget leads to.
SetupNode *FindFormPageNode(SetupNode *node);

// Set while a page that was not the last one shown is being shown.
extern bool gPageNewlyShown;
