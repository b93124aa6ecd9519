// Marking and synchronising. A display block handed to a widget becomes
// the widget's; the item keeps its own copy for comparing later.
#include "ui/runtime/setup/node_sync.h"

#include "platform/memory.h"
#include "platform/pool.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"

bool gPageNewlyShown = false;

namespace {

void FreeBlock(DisplayBlock &block) {
  if (block.Data != nullptr) FreePool(block.Data);
  block = {};
}

void KeepDisplayData(SetupNodeItem *item, DisplayBlock block) {
  FreePoolAndNull(item->DisplayData);
  item->DisplayData = block.Data;
  item->DisplaySize = block.Size;
}

bool SameAsKept(const SetupNodeItem &item, const DisplayBlock &block) {
  return item.DisplayData != nullptr && item.DisplaySize == block.Size &&
         CompareMem(item.DisplayData, block.Data, block.Size) == 0;
}

bool HasPayloadAndId(const SetupNode &node, INT32 id) {
  return node.PayloadKind != NodePayloadKind::None && node.NodeId == id;
}

}  // namespace

void MarkNodeForUpdate(SetupNode *node) {
  ForEachNode(node, [](SetupNode *each) {
    if (each->PayloadKind != NodePayloadKind::None || each->TypeCode == WidgetType::FlowContainer) {
      RaiseUpdateLevel(each, UpdateLevel::Content);
    } else if (each->TypeCode == WidgetType::SetupPageContainer) {
      RaiseUpdateLevel(each, UpdateLevel::State);
    }
    if (each->FormatCode == ValueFormat::None || each->Item == nullptr) return;
    DisplayBlock block = GetItemDisplayData(each->Item);
    if (block.Size == 0) {
      FreeBlock(block);
      return;
    }
    KeepDisplayData(each->Item, block);
    RaiseUpdateLevel(each, UpdateLevel::Text);
  });
}

void MarkOptionNodesForUpdate(SetupNode *node) {
  ForEachNode(node, [](SetupNode *each) {
    if (HasPayloadAndId(*each, node_id::kOneOfValue)) RaiseUpdateLevel(each, UpdateLevel::Content);
  });
}

void MarkEntryNodesForUpdate(SetupNode *node) {
  ForEachNode(node, [](SetupNode *each) {
    if (!HasPayloadAndId(*each, node_id::kEntryValue)) return;
    RaiseUpdateLevel(each, UpdateLevel::Content);
    RaiseUpdateLevel(each->Parent, UpdateLevel::Text);
  });
}

void SyncNodeState(SetupNode *node) {
  if (node == nullptr || node->Widget == nullptr) return;
  ItemState state = ItemState::Normal;
  if (node->Item != nullptr) {
    state = ComputeItemState(node->Item, node->Item->State);
    node->Item->State = state;
  }
  node->Widget->SetState(static_cast<ControlState>(state));
  node->Widget->RegisterFocusable();
}

void SyncNodeText(SetupNode *node) {
  if (node == nullptr || node->Widget == nullptr || node->FormatCode == ValueFormat::None) return;
  DisplayBlock block = GetItemDisplayData(node->Item);
  node->Widget->SetFormat(static_cast<UINT32>(node->FormatCode));
  node->Widget->SetText(reinterpret_cast<CHAR16 *>(block.Data));
}

void LoadNodeContent(SetupNode *node) {
  if (node == nullptr || node->Widget == nullptr) return;
  if (node->PayloadKind != NodePayloadKind::None) {
    // Every record is one pool block; the widget reads its kind from it.
    node->Widget->SetPayloadKind(PayloadKind::Owned);
    node->Widget->SetPayload(BuildNodePayload(*node));
  }
  SyncNodeText(node);
  node->Widget->SetInteractive(IsNodeInteractive(*node));
  SyncNodeState(node);
}

void SyncNodeWidget(SetupNode *node) {
  if (node == nullptr) return;
  const UpdateLevel level = node->Level;
  switch (level) {
    case UpdateLevel::State:
      SyncNodeState(node);
      break;
    case UpdateLevel::Text:
      SyncNodeText(node);
      SyncNodeState(node);
      break;
    case UpdateLevel::Content:
      LoadNodeContent(node);
      break;
    case UpdateLevel::Rebuild: {
      CEventLoop *loop = GetEventLoop();
      if (!gPageNewlyShown) loop->BroadcastReset();
      loop->BroadcastClearHover();
      ReleaseNodeWidgets(node);
      CreateNodeWidgets(node);
      InitNodeWidgets(node, NodeInitStep::Bind);
      InitNodeWidgets(node, NodeInitStep::Load);
      break;
    }
    default:
      break;
  }
  node->Level = UpdateLevel::None;
  if (level == UpdateLevel::None && gPageNewlyShown && node->Widget != nullptr) node->Widget->RegisterFocusable();
  // A rebuilt node's children were made and loaded with it: what they
  // still owed went with their old widgets.
  if (level == UpdateLevel::Rebuild) {
    ForEachNode(node, [](SetupNode *each) { each->Level = UpdateLevel::None; });
    return;
  }
  for (SetupNode *child = node->FirstChild; child != nullptr; child = child->Next) SyncNodeWidget(child);
}

void UpdateNodeConditions(SetupNode *row, bool withValues) {
  if (row == nullptr || row->Item == nullptr || row->Item->Kind != item_kind::kQuestionRow) return;
  SetupNodeItem &rowItem = *row->Item;
  const ItemState state = ComputeItemState(&rowItem, rowItem.State);
  if (state != rowItem.State) {
    rowItem.State = state;
    if (row->Level == UpdateLevel::None) row->Level = UpdateLevel::State;
  }
  for (SetupNode *child = row->FirstChild; child != nullptr; child = child->Next) {
    SetupNodeItem *item = child->Item;
    if (item == nullptr) continue;
    if (item->State != state) {
      item->State = state;
      if (child->Level == UpdateLevel::None) child->Level = UpdateLevel::State;
    }
    if (item->Kind != item_kind::kValue && !(withValues && item->Kind == item_kind::kPrompt)) continue;
    DisplayBlock block = GetItemDisplayData(item);
    if (block.Size == 0) {
      FreeBlock(block);
      continue;
    }
    if (!SameAsKept(*item, block)) {
      KeepDisplayData(item, block);
      RaiseUpdateLevel(child, UpdateLevel::Text);
      continue;
    }
    FreeBlock(block);
    // Its option texts may have changed.
    if (child->NodeId == node_id::kOneOfValue) RaiseUpdateLevel(child, UpdateLevel::Content);
  }
}

SetupNode *FindFormPageNode(SetupNode *node) {
  if (node == nullptr) return nullptr;
  if (node->Item != nullptr && node->Item->Kind == item_kind::kFormPage) return node;
  for (SetupNode *child = node->FirstChild; child != nullptr; child = child->Next) {
    CView *view = NodeView(*child);
    if (view != nullptr && !view->IsVisible()) continue;
    if (SetupNode *found = FindFormPageNode(child)) return found;
  }
  return nullptr;
}

void UpdateChildConditions(SetupNode *page) {
  if (page == nullptr) return;
  SetupNode *form = page;
  if (page->Item != nullptr && page->Item->Kind == item_kind::kFormPageNode) form = FindFormPageNode(page);
  if (form == nullptr || form->Item == nullptr || form->Item->Tag != ItemTag::Engine) return;
  for (SetupNode *child = form->FirstChild; child != nullptr; child = child->Next) UpdateNodeConditions(child, true);
}
