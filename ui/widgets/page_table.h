// The fixed screens of the setup are declared as page tables: one row per
// widget node with its type, text, value format, place in the tree and
// layout group. BuildPageTable turns a table into node trees, one per root
// row, and gives them their layout.
#pragma once

#include <span>

#include "platform/uefi/types.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup/setup_node.h"

// The page-root kind that a page's chooser gives its root rows.
inline constexpr UINT32 kPageRootKind = 0x10100;

struct PageTableRow {
  // Runs when the node's widget reports an event; none for rows that only
  // show something. A row with a handler asks for its widget's events.
  ItemHandler Handler = nullptr;
  UINT16 StringId = 0;  // the row's text in the driver's own strings; 0 none
  ValueFormat Format = ValueFormat::None;
  WidgetType Type = WidgetType::None;
  // The own id of the parent row; 0 for a root row, or for a child of the
  // row whose own id is 0.
  UINT32 ParentId = 0;
  // Rows named as parents have ids of their own; leaves may share one.
  UINT32 OwnId = 0;
  INT32 LayoutIndex = 0;  // the layout group, and the key of FindNodeById
};

// The item kind a page gives a row (kPageRootKind for its roots).
using PageRowKind = UINT32 (*)(const PageTableRow &row);

// Builds the nodes of rows into trees. A row goes under the first row whose
// own id is its parent id. A row with parent 0 is a root when it has the
// page-root kind or when no row has own id 0; otherwise it goes under that
// row. A row whose parent names no row stays a root of its own, so that
// nothing is lost. Children keep the order of their rows, whichever comes
// first. Each root gets the layout table. Returns the number of roots put
// into roots (at most its size; the rest are freed), or 0 with nothing
// left behind when an allocation fails. Free each root with FreeNodeTree.
UINTN BuildPageTable(std::span<const PageTableRow> rows, PageRowKind kindOf, std::span<const LayoutRow> layout,
                     std::span<SetupNode *> roots);
