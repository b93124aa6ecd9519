// Widget creation, binding and release over a node subtree.
#include "ui/runtime/setup/node_widgets.h"

#include "ui/runtime/setup/board_entry_fields.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

// Page tags start above 0, which stands for "none yet".
UINT32 gNextPageTag = 0;

CView *ParentViewOf(const SetupNode &node) {
  if (node.Parent == nullptr) return GetPageLayerView();
  return NodeChildParentView(*node.Parent);
}

void CreateOne(SetupNode *node, std::span<const WidgetFactoryEntry> table) {
  if (node->TypeCode == WidgetType::ScreenView) {
    if (node->ScreenView == nullptr) node->ScreenView = CreateScreenView();
    return;
  }
  if (node->Widget == nullptr) {
    CView *parent = ParentViewOf(*node);
    if (parent == nullptr) return;
    node->Widget = CreateControlByType(node->TypeCode, parent, table);
  }
  if (node->Widget != nullptr && IsPageContainerType(node->TypeCode) && node->Item != nullptr) {
    if (node->Item->PageTag == 0) node->Item->PageTag = ++gNextPageTag;
    if (CView *view = node->Widget->GetView()) view->SetId(node->Item->PageTag);
  }
}

void BindOne(SetupNode *node) {
  CControl *widget = node->Widget;
  widget->SetContext(node->Item);
  if (node->Properties != nullptr) widget->ApplyProperties(node->Properties);
  const bool engineText =
      node->Item != nullptr && node->Item->Tag == ItemTag::Engine && node->TypeCode == WidgetType::StaticText;
  if (node->HasCallback || engineText) widget->SetCallback(&OnNodeWidgetEvent);
  PrepareBoardEntryWidget(*node);
}

// Screen views have no parent to hold them: each is released here, which
// frees it with every widget inside.
void ClearWidgets(SetupNode *node) {
  node->Widget = nullptr;
  if (node->ScreenView != nullptr) node->ScreenView->Release();
  node->ScreenView = nullptr;
  for (SetupNode *child = node->FirstChild; child != nullptr; child = child->Next) ClearWidgets(child);
}

}  // namespace

CView *GetPageLayerView() { return GetRootController()->GetView(); }

void CreateNodeWidgets(SetupNode *node, std::span<const WidgetFactoryEntry> table) {
  if (node == nullptr) return;
  CreateOne(node, table);
  for (SetupNode *child = node->FirstChild; child != nullptr; child = child->Next) CreateNodeWidgets(child, table);
}

void InitNodeWidgets(SetupNode *node, NodeInitStep step) {
  if (node == nullptr) return;
  if (node->TypeCode != WidgetType::ScreenView && node->Widget != nullptr) {
    if (step == NodeInitStep::Bind) {
      BindOne(node);
    } else {
      LoadNodeContent(node);
    }
  }
  for (SetupNode *child = node->FirstChild; child != nullptr; child = child->Next) InitNodeWidgets(child, step);
}

void ReleaseNodeWidgets(SetupNode *node) {
  if (node == nullptr) return;
  if (node->Widget != nullptr) {
    CView *view = node->Widget->GetView();
    if (view != nullptr && view->GetParent() != nullptr) view->GetParent()->RemoveChild(view);
  }
  ClearWidgets(node);
}
