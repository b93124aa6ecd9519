// Keeping the nodes bound to the engine when a formset that arrives or
// comes back is merged into the page and control tables: the tables move,
// and every node that shows an engine page or question takes the record
// at its new place.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// Where the control records lie now.
struct EngineTablesPlace {
  const UINT8 *Controls = nullptr;
  UINTN ControlsSize = 0;
};
EngineTablesPlace CurrentEngineTablesPlace();

// Rebinds the engine items of root's tree: page items by their page index,
// question items by their record's offset in the control records that lay
// at before. Nodes already bound to the current tables are left alone.
void BindEnginePagesToNodes(const EngineTablesPlace &before, SetupNode *root);

// The event loop's step of queued formset changes, followed by the rebind
// of the setup's pages when the tables moved.
void RunPackageReplayAndRebind();
