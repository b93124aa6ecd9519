#include "ui/runtime/setup/item_node.h"

#include <new>

SetupNode *NewItemNode(ItemTag tag, UINT32 kind) {
  auto *node = new (std::nothrow) SetupNode{};
  auto *item = new (std::nothrow) SetupNodeItem{};
  if (node == nullptr || item == nullptr) {
    delete node;
    delete item;
    return nullptr;
  }
  item->Tag = tag;
  item->Kind = kind;
  node->Item = item;
  node->OwnsItem = true;
  node->Level = UpdateLevel::Content;
  return node;
}
