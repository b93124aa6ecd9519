// Shots of the advanced mode for `make screenshots`: the board's own forms
// and setup data loaded as the setup's start loads them, and the frame
// opened on a tab as an entry opens it on the start form, its first row
// focused, with the language pop-up, the save summary and the fan page
// over it. The rig's machine has no sensors, so readings show no figure.
#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_mode.h"
#include "board/advanced_mode/form_page_stack.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/language_popup.h"
#include "board/advanced_mode/top_menu.h"
#include "board/change_log/save_summary_page.h"
#include "board/fan_control/fan_page.h"
#include "board/favourites/pinlist_page.h"
#include "board/favourites/pinlist_store.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/ifr/form_tables.h"
#include "tests/screens/board_forms_stage.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup/setup_node.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

namespace {

// Builds the whole advanced mode for one shot and leaves the form's page visible in the frame with
// its first focusable view focused. Each early return leaves the stage as far as it got, so
// callers must check gRefreshPageNode before they use the frame.
void ShowTab(ScreenStage &stage, UINT16 formId) {
  PreparePageStage(stage);
  if (!LoadBoardFormsForShot()) return;
  OpenAdvancedModeSetup();
  BuildAdvancedModePages();
  // Read only after the pages are built, because building them is what sets the frame.
  SetupNode *frame = gRefreshPageNode;
  if (frame == nullptr) return;
  gFocusItem = frame->Item;
  // The frame is the current page as a whole, while the tab's own page is tracked separately in
  // gAdvancedFormPageNode.
  gCurrentFormPageNode = frame;
  SetupNode *form = FindFormPageByFormId(formId);
  gAdvancedFormPageNode = form;
  if (form != nullptr && form->Item != nullptr && form->Item->Data != nullptr)
    gCurrentPageId = static_cast<const PageInfo *>(form->Item->Data)->PageIndex;
  ShowPageNode(frame, nullptr);
  // Hides the pages of all tabs once the frame is shown, so that the single page made visible
  // below is the only one in the shot.
  HideAllFormPages();
  FocusTopMenuEntry(formId);
  CView *view = form != nullptr ? NodeView(*form) : nullptr;
  if (view == nullptr) return;
  view->SetVisible(true);
  view->BringToFront();
  gCurrentFormId = formId;
  CView *first = view->GetFirstChild();
  CView *next = first != nullptr ? view->NextFocusable(first) : nullptr;
  // A page with nothing to focus gives null here and is shown without a focused row.
  if (next != nullptr) GetEventLoop()->BroadcastSetFocus(next);
}

// Runs after a shot and copes with a frame that was never built. The board's forms go last, after
// the nodes made from them.
void ReleaseShot() {
  ReleasePinlistPage();
  // The frame's rows point into the favourites: the frame goes first.
  if (gRefreshPageNode != nullptr) FreeNodeTree(gRefreshPageNode);
  // The next shot tests this pointer, so it must not keep the address of the freed tree.
  gRefreshPageNode = nullptr;
  FreePinlist();
  ReleaseBoardFormsShot();
}

struct TabShot {
  const char *Name;
  UINT16 FormId;
};
constexpr TabShot kTabs[] = {
    {"advanced_main", advanced_form::kMain},         {"advanced_oc_tweaker", advanced_form::kOcTweaker},
    {"advanced_advanced", advanced_form::kAdvanced}, {"advanced_tool", advanced_form::kTool},
    {"advanced_boot", advanced_form::kBoot},
};

struct AdvancedShots {
  // Registers the shots while static objects are initialised; the drawing itself happens later,
  // when a shot's function is called with a stage.
  AdvancedShots() {
    for (const TabShot &tab : kTabs) {
      // The tab is captured by value because the function runs long after this loop has ended.
      ScreenShots().push_back(
          {"advanced_mode", tab.Name, [tab](ScreenStage &stage) { ShowTab(stage, tab.FormId); }, 0, 0, ReleaseShot});
    }
    ScreenShots().push_back({"advanced_mode", "language_popup",
                             [](ScreenStage &stage) {
                               ShowTab(stage, advanced_form::kMain);
                               SetupNode *button = gRefreshPageNode != nullptr
                                                       ? FindNodeById(gRefreshPageNode, advanced_node::kLanguageButton)
                                                       : nullptr;
                               // The pop-up is opened through the button's item, the same way a
                               // press on the button identifies it.
                               if (button != nullptr) ShowLanguagePopup(button->Item);
                             },
                             0, 0, ReleaseShot});
    // The pointer resting on the hot-keys button: its tooltip below it.
    ScreenShots().push_back(
        {"advanced_mode", "hot_keys_tooltip",
         [](ScreenStage &stage) {
           ShowTab(stage, advanced_form::kMain);
           SetupNode *button =
               gRefreshPageNode != nullptr ? FindNodeById(gRefreshPageNode, advanced_node::kHotKeysButton) : nullptr;
           CView *view = button != nullptr ? NodeView(*button) : nullptr;
           if (view == nullptr) return;
           // The pointer is set to the middle of the button before the handler runs, since the
           // tooltip is placed by the pointer. A button at x 100 that is 40 wide gives 120.
           GetEventLoop()->PointerX = static_cast<UINT32>(view->GetAbsoluteX() + view->GetWidth() / 2);
           GetEventLoop()->PointerY = static_cast<UINT32>(view->GetAbsoluteY() + view->GetHeight() / 2);
           WidgetEventRecord entered{WidgetEvent::PointerEntered};
           // The handler is called directly with a made-up enter event, so the shot needs no real
           // pointer movement.
           HotKeysButtonCallback(button->Item, nullptr, button->Item->Kind, &entered);
         },
         0, 0, ReleaseShot});
    ScreenShots().push_back({"advanced_mode", "save_summary",
                             [](ScreenStage &stage) {
                               ShowTab(stage, advanced_form::kMain);
                               OpenSaveSummaryPage(nullptr);
                             },
                             0, 0,
                             [] {
                               // The summary lies over the frame and is released first, before the
                               // frame and the forms below it go.
                               ReleaseSaveSummaryPage();
                               ReleaseShot();
                             }});
    ScreenShots().push_back({"advanced_mode", "fan_control",
                             [](ScreenStage &stage) {
                               ShowTab(stage, advanced_form::kMain);
                               ShowFanControlPage();
                             },
                             0, 0, ReleaseShot});
  }
};
// Exists for its constructor alone; without this object none of the nine shots would be
// registered.
const AdvancedShots kAdvancedShots;

}  // namespace
