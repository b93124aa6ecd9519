#include "ui/runtime/dialogs/dialog_part.h"

#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup/value_format.h"

void FillDialogPart(DialogPart &part, WidgetType type, UINT32 kind, INT32 look, UINT32 sub, EFI_STRING_ID text,
                    DialogPartInput input) {
  part.Text.StringId = text;
  part.Item.Tag = ItemTag::Board;
  part.Item.Kind = kind;
  part.Item.Data = &part.Text;
  part.Node.Item = &part.Item;
  part.Node.TypeCode = type;
  part.Node.NodeId = look;
  part.Node.SubId = sub;
  part.Node.FormatCode = ValueFormat::Text;
  part.Node.HasCallback = input == DialogPartInput::Callback;
  part.Node.Level = UpdateLevel::Content;
}

void FreeDialogTree(SetupNode *root) {
  ReleaseNodeWidgets(root);
  ForgetShownPage(root);
  ForEachNode(root, [](SetupNode *node) { FreePropertyList(&node->Properties); });
}
