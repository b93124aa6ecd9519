// Turns a node tree into widgets: each node's widget is created inside its
// parent's content view, bound to the node's item, properties and event
// callback, loaded with its content, and released again.
#pragma once

#include <span>

#include "ui/runtime/setup/setup_node.h"
#include "ui/runtime/setup/widget_factory.h"

enum class NodeInitStep : UINT8 {
  Bind = 1,  // context, properties and callback
  Load = 2,  // payload, text, input flag and state
};

// Creates the missing widgets of the subtree. A root is created in the
// page layer; a node whose parent has no widget gets none.
void CreateNodeWidgets(SetupNode *node, std::span<const WidgetFactoryEntry> table = WidgetFactoryTable());
// Binds or loads the widgets of the subtree. ScreenView nodes are passed
// over, their children are not.
void InitNodeWidgets(SetupNode *node, NodeInitStep step);
// Removes the subtree's widgets from the view tree, which frees them, and
// clears the subtree's widget pointers. Nodes, items and properties stay.
void ReleaseNodeWidgets(SetupNode *node);

// The view that page roots are created in.
CView *GetPageLayerView();
