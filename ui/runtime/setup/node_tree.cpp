// The sibling chains of the node tree and its searches.
#include "ui/runtime/setup/node_tree.h"

#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"

CView *NodeView(const SetupNode &node) {
  if (node.ScreenView != nullptr) return node.ScreenView;
  return node.Widget != nullptr ? node.Widget->GetView() : nullptr;
}

CView *NodeChildParentView(const SetupNode &node) {
  if (node.TypeCode == WidgetType::ScreenView) return node.ScreenView;
  return node.Widget != nullptr ? node.Widget->GetContentView() : nullptr;
}

void AppendChildNode(SetupNode *parent, SetupNode *child) {
  if (parent == nullptr || child == nullptr) return;
  child->Parent = parent;
  child->Next = nullptr;
  if (parent->FirstChild == nullptr) {
    child->Prev = nullptr;
    parent->FirstChild = child;
    return;
  }
  SetupNode *last = parent->FirstChild;
  while (last->Next != nullptr) last = last->Next;
  last->Next = child;
  child->Prev = last;
}

void InsertChildAfter(SetupNode *parent, SetupNode *after, SetupNode *child) {
  if (parent == nullptr || child == nullptr) return;
  child->Parent = parent;
  child->Prev = after;
  child->Next = after != nullptr ? after->Next : parent->FirstChild;
  if (child->Next != nullptr) child->Next->Prev = child;
  if (after != nullptr) {
    after->Next = child;
  } else {
    parent->FirstChild = child;
  }
}

void RemoveChildNode(SetupNode *parent, SetupNode *child) {
  if (parent == nullptr || child == nullptr) return;
  SetupNode *node = parent->FirstChild;
  while (node != nullptr && node != child) node = node->Next;
  if (node == nullptr) return;
  if (child->Prev != nullptr) child->Prev->Next = child->Next;
  if (child->Next != nullptr) child->Next->Prev = child->Prev;
  if (parent->FirstChild == child) parent->FirstChild = child->Next;
}

SetupNode *FindNodeById(SetupNode *root, INT32 id) {
  if (root == nullptr) return nullptr;
  for (SetupNode *child = root->FirstChild; child != nullptr; child = child->Next) {
    if (child->NodeId == id) return child;
    if (SetupNode *found = FindNodeById(child, id)) return found;
  }
  return nullptr;
}

SetupNode *FindNodeByControl(const SetupNodeItem *item, SetupNode *root) {
  if (root == nullptr) return nullptr;
  if (root->Item == item) return root;
  for (SetupNode *child = root->FirstChild; child != nullptr; child = child->Next) {
    if (SetupNode *found = FindNodeByControl(item, child)) return found;
  }
  return nullptr;
}

void RaiseUpdateLevel(SetupNode *node, UpdateLevel level) {
  if (node != nullptr && static_cast<UINT8>(node->Level) < static_cast<UINT8>(level)) node->Level = level;
}
