// The nodes of engine questions: which widget, value format and payload a
// question's value gets, and the row of prompt and value that a form page
// shows for it. Rows, their nodes and the items made for them are freed
// with FreeNodeTree.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "ui/runtime/setup/setup_node.h"

// Sets the node's format, payload kind, widget type, node id and callback
// flag for the control's value, and builds a one-of's options into the
// node's item. A control type without a widget leaves the node as it was.
void MapControlToItemKind(SetupNode *node, const ControlInfo &control);

// Appends the row of control to page: the row, its prompt and, except for
// subtitles and links, its value. The new row, or null when an allocation
// failed (nothing is appended then).
SetupNode *BuildQuestionRow(SetupNode *page, ControlInfo *control);

// Frees a node subtree: children first, the property lists, the items the
// nodes own and form-page items. Widgets must have been released.
void FreeNodeTree(SetupNode *node);

// Items FreeNodeTree has freed so far: a handler's caller that finds it
// changed knows the handler may have freed the handler's own item.
extern UINT32 gFreedNodeItems;

// Called with a question row's item when the row asks for its help; set
// by the board's pages, none by default.
extern ItemHandler gQuestionRowHelpHandler;
