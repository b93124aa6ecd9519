// What a node's item gives its widget: the condition state, whether the
// widget takes input, the display data (the widget's text or value bytes)
// and the payload record of an editing widget. Engine items read their
// question through the engine; board items read the record of their page.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// A pool block owned by whoever receives it: a UTF-16 text with its
// terminator (Size counts it) or raw value bytes.
struct DisplayBlock {
  UINT8 *Data = nullptr;
  UINT32 Size = 0;
};

// The condition state of the item; current when no rule applies.
ItemState ComputeItemState(const SetupNodeItem *item, ItemState current);

// Whether the node's widget takes input.
bool IsNodeInteractive(const SetupNode &node);

// The current display data of the item; an empty block when it has none.
// A one-of value is corrected into the current values first when it
// matches none of its options.
DisplayBlock GetItemDisplayData(SetupNodeItem *item);

// The payload record of the node's PayloadKind (node_payload.h), or null.
void *BuildNodePayload(const SetupNode &node);

// Rebuilds an engine one-of item's option list from its question. False
// when the question has no options or an allocation failed; the old list
// is gone either way.
bool BuildItemOptionList(SetupNodeItem *item);
void FreeItemOptionList(SetupNodeItem *item);
