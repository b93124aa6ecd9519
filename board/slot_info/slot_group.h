// The rows under the graphics-card form's questions: one per PCI Express
// graphics slot with its name, a picture of its state, the card found and
// its link, and a hint where a card would be better placed.
#pragma once

#include <array>

#include "board/slot_info/slot_status.h"
#include "ui/runtime/setup/setup_node.h"

// The three slot rows, each a flow container holding its lines; null rows
// when memory ran out. The caller owns them (FreeNodeTree).
std::array<SetupNode *, kGraphicsSlotCount> BuildSlotInfoGroup();
// Appends the slot rows under the form's row list.
void AppendSlotInfoGroup(SetupNode *rows);
// A flow container node with a static-label item and the layout group.
SetupNode *NewSlotGroupNode(UINT32 layoutIndex);
// The hint button: its tooltip while the pointer rests on it.
void SlotHintCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
