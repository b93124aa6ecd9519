// The parts the setup's dialogs build their node trees from: a node, its
// item and the text the item shows, filled the one way every dialog fills
// them, and the release of a dialog's tree when it closes.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/setup_node.h"
#include "ui/runtime/setup/widget_type.h"

struct DialogPart {
  SetupNode Node;
  SetupNodeItem Item;
  BoardTextRecord Text;
};

// Whether pressing the part reaches its node's callback.
enum class DialogPartInput : UINT8 { Callback, None };

// A board item of kind showing text (0 for none) in a widget of type;
// look places the node in the dialog's layout, sub names it to the
// dialog's callback.
void FillDialogPart(DialogPart &part, WidgetType type, UINT32 kind, INT32 look, UINT32 sub, EFI_STRING_ID text,
                    DialogPartInput input = DialogPartInput::Callback);

// The same part with one id for both.
template <typename Id>
void FillDialogPart(DialogPart &part, WidgetType type, UINT32 kind, Id id, EFI_STRING_ID text,
                    DialogPartInput input = DialogPartInput::Callback) {
  FillDialogPart(part, type, kind, static_cast<INT32>(id), static_cast<UINT32>(id), text, input);
}

// Releases the widgets of a dialog's tree, the page it showed and its
// nodes' property lists.
void FreeDialogTree(SetupNode *root);
