#include "board/advanced_mode/language_popup.h"

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/advanced_state.h"
#include "engine/core/cached_values.h"
#include "engine/core/language_table.h"
#include "platform/memory.h"
#include "resources/setup_variables.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/page_table.h"

namespace {

namespace node = advanced_node;
constexpr UINT32 kPopupRow = 1;
constexpr UINT32 kListRow = 2;
constexpr INT32 kBelowButton = 3;
constexpr INT32 kAskForRows = -1;
constexpr UINT32 kLanguageVariable = static_cast<UINT32>(SetupVariableIndex::PlatformLang);

constexpr PageTableRow kLanguageRows[] = {
    {nullptr, 0, ValueFormat::None, WidgetType::PageContainer, 0, kPopupRow, node::kLanguagePopup},
    {LanguagePopupCallback, 0, ValueFormat::None, WidgetType::OptionList, kPopupRow, kListRow, node::kLanguageList},
};

UINT32 LanguageRowKind(const PageTableRow &row) {
  return row.OwnId == kPopupRow ? kPageRootKind : advanced_kind::kLanguageList;
}

void ClosePopup() {
  SetupNodeItem *focus = gCurrentFormPageNode == gRefreshPageNode ? gPageRefreshFocus : gFocusItem;
  ShowPageNode(gCurrentFormPageNode != nullptr ? gCurrentFormPageNode : gRefreshPageNode, focus);
}

void FreePopup() {
  if (gLanguagePopupNode == nullptr) return;
  CEventLoop *loop = GetEventLoop();
  loop->BroadcastReset();
  loop->BroadcastClearHover();
  ReleaseNodeWidgets(gLanguagePopupNode);
  FreeNodeTree(gLanguagePopupNode);
  gLanguagePopupNode = nullptr;
}

}  // namespace

UINT32 CurrentLanguageRow() {
  UINT16 row = 0;
  if (EFI_ERROR(GetVariableValue(kLanguageVariable, 0, sizeof(row), &row, FALSE)) || row >= gLanguageCount) return 0;
  return row;
}

void ShowLanguagePopup(SetupNodeItem *button) {
  FreePopup();
  SetupNode *root = nullptr;
  if (BuildPageTable(kLanguageRows, LanguageRowKind, LanguagePopupLayout(), {&root, 1}) == 0) return;
  gLanguagePopupNode = root;
  ShowPageNode(root, nullptr);
  SetupNode *buttonNode = button != nullptr ? FindNodeByControl(button, gRefreshPageNode) : nullptr;
  CView *buttonView = buttonNode != nullptr ? NodeView(*buttonNode) : nullptr;
  CView *view = NodeView(*root);
  if (buttonView == nullptr || view == nullptr) return;
  view->SetX(buttonView->GetAbsoluteX());
  view->SetY(buttonView->GetAbsoluteY() + buttonView->GetHeight() + kBelowButton);
}

void LanguagePopupCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (payload == nullptr) return;
  INT32 choice = 0;
  CopyMem(&choice, payload, sizeof(choice));
  if (choice == kAskForRows) return;
  if (choice < 0 || static_cast<UINTN>(choice) >= gLanguageCount) {
    ClosePopup();
    return;
  }
  const UINT16 row = static_cast<UINT16>(choice);
  if (row != CurrentLanguageRow()) {
    SetVariableValue(kLanguageVariable, 0, sizeof(row), &row);
    SetVariableValueQuiet(kLanguageVariable, 0, sizeof(row), &row);
  }
  ClosePopup();
  MarkStaticPagesForUpdate();
  gPageRefreshRequest = true;
  RefreshCurrentFormPage();
}
