#include "ui/widgets/page_table.h"

#include <new>

#include "platform/memory.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

SetupNode *MakeRowNode(const PageTableRow &row, UINT32 kind) {
  SetupNode *node = NewItemNode(ItemTag::Board, kind);
  if (node == nullptr) return nullptr;
  SetupNodeItem *item = node->Item;
  item->Handler = row.Handler;
  // Text rows read their string id at the start of their data record.
  const BoardTextRecord text{row.StringId};
  CopyMem(item->BoardData, &text, sizeof(text));
  item->Data = item->BoardData;
  node->FormatCode = row.Format;
  node->TypeCode = row.Type;
  node->HasCallback = row.Handler != nullptr;
  node->NodeId = row.LayoutIndex;
  node->SubId = row.OwnId;
  return node;
}

// The index of the first row whose own id is id, or rows.size().
UINTN FindRow(std::span<const PageTableRow> rows, UINT32 id) {
  for (UINTN i = 0; i < rows.size(); ++i) {
    if (rows[i].OwnId == id) return i;
  }
  return rows.size();
}

}  // namespace

UINTN BuildPageTable(std::span<const PageTableRow> rows, PageRowKind kindOf, std::span<const LayoutRow> layout,
                     std::span<SetupNode *> roots) {
  if (rows.empty()) return 0;
  auto *nodes = new (std::nothrow) SetupNode *[rows.size()]();
  if (nodes == nullptr) return 0;
  for (UINTN i = 0; i < rows.size(); ++i) {
    nodes[i] = MakeRowNode(rows[i], kindOf != nullptr ? kindOf(rows[i]) : 0);
    if (nodes[i] == nullptr) {
      for (UINTN j = 0; j < i; ++j) FreeNodeTree(nodes[j]);
      delete[] nodes;
      return 0;
    }
  }

  constexpr UINT32 kTopRow = 0;
  const UINTN topRow = FindRow(rows, kTopRow);
  bool *isRoot = new (std::nothrow) bool[rows.size()]();
  if (isRoot == nullptr) {
    for (UINTN i = 0; i < rows.size(); ++i) FreeNodeTree(nodes[i]);
    delete[] nodes;
    return 0;
  }
  for (UINTN i = 0; i < rows.size(); ++i) {
    const PageTableRow &row = rows[i];
    UINTN parent = FindRow(rows, row.ParentId);
    if (row.ParentId == kTopRow && (nodes[i]->Item->Kind == kPageRootKind || topRow == rows.size() || topRow == i))
      parent = rows.size();
    if (parent == rows.size() || parent == i) {
      isRoot[i] = true;
      continue;
    }
    AppendChildNode(nodes[parent], nodes[i]);
  }

  UINTN count = 0;
  for (UINTN i = 0; i < rows.size(); ++i) {
    if (!isRoot[i]) continue;
    if (count < roots.size()) {
      ApplyLayoutTable(nodes[i], layout);
      roots[count++] = nodes[i];
    } else {
      FreeNodeTree(nodes[i]);
    }
  }
  delete[] isRoot;
  delete[] nodes;
  return count;
}
