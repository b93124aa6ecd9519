// The advanced mode's frame: one page of 34 rows holding the top bar, the
// tabs, the stack of form pages, the help line, the hardware monitor and
// the bottom bar. Its root becomes gRefreshPageNode.
#pragma once

#include <span>

#include "ui/widgets/page_table.h"

// The frame's rows, in the order they are built.
std::span<const PageTableRow> FrameRows();
// The item kind the frame gives a row.
UINT32 FrameRowKind(const PageTableRow &row);

// Builds the frame and keeps its root in gRefreshPageNode (null when an
// allocation failed).
void BuildAdvancedFrame();
