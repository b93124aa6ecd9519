/*
 * Builds a small page holding one list, places it under the button that asked, and turns the row
 * chosen into the setup's language. The list reaches LanguagePopupCallback through the static
 * gList, both to get its rows and to report a choice. Closing only shows the page underneath
 * again; the pop-up's nodes stay in gLanguagePopupNode until the next opening frees them. A switch
 * stores the variable first, then closes, then refreshes the texts.
 */
#include "board/advanced_mode/language_popup.h"

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/button_view.h"
#include "engine/core/cached_values.h"
#include "engine/core/language_table.h"
#include "resources/setup_variables.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/page_table.h"

namespace {

namespace node = advanced_node;
constexpr UINT32 kPopupRow = 1;
constexpr UINT32 kListRow = 2;
constexpr INT32 kBelowButton = 3;
constexpr UINT32 kLanguageVariable = static_cast<UINT32>(SetupVariableIndex::PlatformLang);
constexpr UINTN kMaxRows = 16;

constexpr PageTableRow kLanguageRows[] = {
    {nullptr, 0, ValueFormat::None, WidgetType::PopupPageContainer, 0, kPopupRow, node::kLanguagePopup},
    {nullptr, 0, ValueFormat::OneOf, WidgetType::OptionList, kPopupRow, kListRow, node::kLanguageList},
};

// Any row other than the container becomes a board list, so a new kind of row in the table needs
// its own case here.
UINT32 LanguageRowKind(const PageTableRow &row) {
  return row.OwnId == kPopupRow ? kPageRootKind : item_kind::kBoardList;
}

// Static because gList keeps pointing at this array after FillRows has returned.
const CHAR16 *gRowTexts[kMaxRows] = {};
BoardListRecord gList{.Callback = LanguagePopupCallback};

void FillRows() {
  // Rows beyond the array are left out: 20 languages would give 16 rows.
  const UINTN count = gLanguageCount < kMaxRows ? gLanguageCount : kMaxRows;
  for (UINTN i = 0; i < count; ++i) gRowTexts[i] = gLanguages[i].DisplayName;
  gList.Texts = gRowTexts;
  gList.Count = static_cast<UINT32>(count);
}

// When the page to return to is the frame itself, the focus kept in gPageRefreshFocus is preferred
// if there is one; in every other case gFocusItem is used. Without a current form page the frame
// is shown.
void ClosePopup() {
  SetupNodeItem *focus =
      gCurrentFormPageNode == gRefreshPageNode && gPageRefreshFocus != nullptr ? gPageRefreshFocus : gFocusItem;
  ShowPageNode(gCurrentFormPageNode != nullptr ? gCurrentFormPageNode : gRefreshPageNode, focus);
}

// The event loop is told to let go first, then the widgets are released through their nodes, and
// the nodes go last. Clearing the pointer makes a second call harmless.
void FreePopup() {
  if (gLanguagePopupNode == nullptr) return;
  CEventLoop *loop = GetEventLoop();
  loop->BroadcastReset();
  loop->BroadcastClearHover();
  ReleaseNodeWidgets(gLanguagePopupNode);
  FreeNodeTree(gLanguagePopupNode);
  gLanguagePopupNode = nullptr;
}

// Every text of the frame, of the page shown (the easy page's, when the
// list was opened there) and of the static pages in the language now in
// force.
void ShowTextsAgain() {
  MarkStaticPagesForUpdate();
  for (SetupNode *page : {gRefreshPageNode, gCurrentFormPageNode}) {
    if (page == nullptr || (page == gCurrentFormPageNode && page == gRefreshPageNode)) continue;
    // The whole page is marked before the single sync from its root.
    ForEachNode(page, [](SetupNode *n) { RaiseUpdateLevel(n, UpdateLevel::Content); });
    SyncNodeWidget(page);
  }
}

}  // namespace

// The variable holds a row number, not a language code. An unreadable value or one past the table
// gives row 0, for example a stored 7 with five languages.
UINT32 CurrentLanguageRow() {
  UINT16 row = 0;
  if (EFI_ERROR(GetVariableValue(kLanguageVariable, 0, sizeof(row), &row, FALSE)) || row >= gLanguageCount) return 0;
  return row;
}

void ShowLanguagePopup(SetupNodeItem *button) {
  FreePopup();
  SetupNode *root = nullptr;
  if (BuildPageTable(kLanguageRows, LanguageRowKind, LanguagePopupLayout(), {&root, 1}) == 0) return;
  if (SetupNode *list = FindNodeById(root, node::kLanguageList)) {
    // gList outlives every tree built here, so each opening can point its new list item at the
    // same record.
    list->Item->Data = &gList;
    list->PayloadKind = NodePayloadKind::OptionList;
    list->HasCallback = true;
  }
  gLanguagePopupNode = root;
  // Below the button that asked, on the easy page as on the frame.
  CView *buttonView = ShownButtonView(button);
  ShowPageNode(root, nullptr);
  CView *view = NodeView(*root);
  // With either view missing the pop-up stays where its layout put it.
  if (buttonView == nullptr || view == nullptr) return;
  view->SetX(buttonView->GetAbsoluteX());
  // A button at y 40 and 30 high puts the pop-up at y 73.
  view->SetY(buttonView->GetAbsoluteY() + buttonView->GetHeight() + kBelowButton);
}

// The fill request is tested first because it is not a row number. With five languages and row 2
// in force, choice 2 keeps, 4 switches and 5 closes.
LanguageChoice DecideLanguageChoice(INT32 choice, UINTN count, UINT32 current) {
  if (choice == kBoardListFill) return LanguageChoice::FillRows;
  if (choice < 0 || static_cast<UINTN>(choice) >= count) return LanguageChoice::Close;
  return static_cast<UINT32>(choice) == current ? LanguageChoice::Keep : LanguageChoice::Switch;
}

INT32 LanguagePopupCallback(SetupNodeItem *item, INT32 *choice) {
  if (choice == nullptr) return 0;
  switch (DecideLanguageChoice(*choice, gLanguageCount, CurrentLanguageRow())) {
    case LanguageChoice::FillRows:
      FillRows();
      break;
    case LanguageChoice::Close:
    case LanguageChoice::Keep:
      ClosePopup();
      break;
    case LanguageChoice::Switch: {
      const UINT16 row = static_cast<UINT16>(*choice);
      // Both writes store the row as a UINT16, the width CurrentLanguageRow reads back.
      SetVariableValue(kLanguageVariable, 0, sizeof(row), &row);
      SetVariableValueQuiet(kLanguageVariable, 0, sizeof(row), &row);
      ClosePopup();
      // Comes after the variable is written, so that the texts are read again in the new language.
      ShowTextsAgain();
      break;
    }
  }
  return 0;
}
