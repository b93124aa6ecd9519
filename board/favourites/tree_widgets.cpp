#include "board/favourites/tree_widgets.h"

#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/widget_type.h"
#include "ui/widgets/tree_node_container.h"

void ExpandTreeNodes(SetupNode *tree, bool expand) {
  ForEachNode(tree, [expand](SetupNode *node) {
    if (node->TypeCode != WidgetType::TreeNodeContainer || node->Widget == nullptr) return;
    auto *treeNode = static_cast<CTreeNodeContainer *>(node->Widget);
    if (!treeNode->IsExpandable()) return;
    if (expand) {
      treeNode->Expand();
    } else {
      treeNode->Collapse();
    }
  });
}
