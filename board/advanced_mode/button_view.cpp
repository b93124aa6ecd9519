/*
 * Finds a button's view by searching the form page shown, then the frame.
 */
#include "board/advanced_mode/button_view.h"

#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"

CView *ShownButtonView(const SetupNodeItem *button) {
  if (button == nullptr) return nullptr;
  for (SetupNode *page : {gCurrentFormPageNode, gRefreshPageNode}) {
    SetupNode *node = page != nullptr ? FindNodeByControl(button, page) : nullptr;
    // The first page holding the button decides, even if its view is null.
    if (node != nullptr) return NodeView(*node);
  }
  return nullptr;
}
