// A node's look: the rows of a layout table turned into the node's property
// list, with positions and sizes scaled to the screen.
#pragma once

#include <array>
#include <span>

#include "platform/uefi/types.h"

struct PropertyRecord;
struct SetupNode;

// A layout table row. A node's group starts at the first row whose NodeId
// is the node's and runs up to the next row whose PropertyId is 0 (the
// NodeIds after the first are not looked at). A table ends with a row of
// NodeId 0.
struct LayoutRow {
  INT32 NodeId = 0;
  UINT32 PropertyId = 0;
  std::array<UINT8, 16> Value = {};
};

// A row value holding a 32-bit number.
constexpr std::array<UINT8, 16> LayoutValue(UINT32 value) {
  return {UINT8(value), UINT8(value >> 8), UINT8(value >> 16), UINT8(value >> 24)};
}

// Factors from the 1024 x 768 design to the screen.
struct LayoutScale {
  float X = 1.0f;
  float Y = 1.0f;
};
// The factors of the run in progress.
LayoutScale CurrentLayoutScale();

// Appends a record of id with a copy of value at the end of *list.
// False when the allocation fails.
bool AppendPropertyRecord(PropertyRecord **list, UINT32 id, std::span<const UINT8> value);
// Frees the list and clears *list.
void FreePropertyList(PropertyRecord **list);

// Replaces *list by the records of the group starting at rows[0] (up to a
// row of property id 0), each stored at its property's width and scaled;
// rows of unknown properties are skipped. Returns the rows read.
UINTN BuildPropertyList(PropertyRecord **list, std::span<const LayoutRow> rows, LayoutScale scale);

// Gives node and every node below it the properties of its group in table
// (a node without a group keeps its list) and a content update.
void ApplyLayoutTable(SetupNode *node, std::span<const LayoutRow> table, LayoutScale scale = CurrentLayoutScale());
