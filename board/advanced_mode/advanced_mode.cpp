/*
 * Plugs the advanced mode into the setup runtime. OpenAdvancedModeSetup fills the board's page
 * table and a few runtime hooks, then installs one content object whose methods run at entry and
 * at the end of setup. Page building, the monitor timer and the final release all depend on
 * gRefreshPageNode, the frame's root, and check it for null. The timer belongs to the content
 * object: it starts once the frame is entered and must stop before the frame's widgets are
 * released.
 */
#include "board/advanced_mode/advanced_mode.h"

#include "board/advanced_mode/advanced_frame.h"
#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/default_pinlist.h"
#include "board/advanced_mode/faq_popup.h"
#include "board/advanced_mode/form_item_list.h"
#include "board/advanced_mode/form_page_stack.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/monitor_panel.h"
#include "board/advanced_mode/top_menu.h"
#include "board/boot_popup/post_boot_menu.h"
#include "board/favourites/pinlist_page.h"
#include "board/favourites/pinlist_store.h"
#include "board/performance/performance_mode.h"
#include "engine/core/graphical_setup.h"
#include "engine/core/util/debug.h"
#include "engine/forms/action_tables.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/page_lookup.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/setup_content.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/timing/timer_service.h"
#include "ui/runtime/views/view.h"

namespace {

// The forms whose pages are built before they are first opened.
constexpr UINT16 kPrebuiltForms[] = {
    advanced_form::kOcTweaker,       advanced_form::kAdvanced, advanced_form::kPinlist, advanced_form::kTool,
    advanced_form::kHardwareMonitor, advanced_form::kSecurity, advanced_form::kBoot};
// The monitor panel's tick: two timer ticks of 100 ms.
constexpr UINT32 kMonitorTicks = 2;

// A form without a page is skipped. The range is half-open, so page index 12 asks for 12 up to 13,
// which is that one page.
void BuildFormPagesOf(UINT16 formId) {
  if (PageInfo *page = FindPageByKey(formId)) BuildFormItemList(page->PageIndex, page->PageIndex + 1U);
}

// The item's kind picks the function that makes its text. Null means the board has no text for the
// item, whether its kind is not listed here or there is no item.
CHAR16 *BoardItemText(const SetupNodeItem *item) {
  if (item == nullptr) return nullptr;
  if (item->Kind == advanced_kind::kTopMenuEntry) return TopMenuEntryTitle(*item);
  if (item->Kind == advanced_kind::kParentLink) return ParentLinkPath(*item);
  if (item->Kind == item_kind::kReadout) return ReadoutText(*item);
  if (item->Kind == item_kind::kPinlistEntry) return PinlistEntryText(*item);
  return nullptr;
}

void OpenEnginePage(UINT16 pageId) { OpenAdvancedFormPage(pageId); }

// Ranges that arrive while there is no frame root are dropped, not queued for later.
void BuildNewFormPages(UINT32 first, UINT32 end) {
  if (gRefreshPageNode != nullptr) BuildFormItemList(first, end);
}

// Its only state is the monitor timer's id, which pairs each start with one stop.
class CAdvancedMode final : public CSetupContent {
 public:
  // POST's boot menu: the chosen entry boots after it, by the boot-menu hook.
  void RunBootMenu() override { ShowBootOptionPopup(); }
  void BuildStaticPages(CView *) override {
    if (gBoardPages.BuildFrontPages != nullptr) gBoardPages.BuildFrontPages();
  }
  void EnterSetupPages() override {
    // A failed entry leaves no snapshot and no timer behind.
    if (EFI_ERROR(EnterGraphicalSetup())) return;
    // The overclocking settings as entered: only later edits count as hand edits.
    SnapshotOcmrSettings();
    // Comes after EnterGraphicalSetup because the timer needs the panel's view. If there is no
    // view yet, no timer starts until the next entry.
    StartMonitorTimer();
    DebugTrace(0, "Foyer: advanced mode shown\n");
  }

  // The timer was added for the panel's view, so it is stopped before the widgets under the frame
  // are released.
  void OnSetupEnded() override {
    if (monitorTimer_ != CTimerService::kNoTimer) GetTimerService()->StopViewTimer(monitorTimer_);
    // Without this reset the next StartMonitorTimer would take the old id for a running timer and
    // return early.
    monitorTimer_ = CTimerService::kNoTimer;
    // A root may still be null here, for example when its page or pop-up was never built.
    for (SetupNode *root : {gRefreshPageNode, gFaqPopupNode, gLanguagePopupNode, gPinlistPage}) {
      if (root != nullptr) ReleaseNodeWidgets(root);
    }
  }

 private:
  // A second call while a timer runs changes nothing, so entering again cannot add another one.
  void StartMonitorTimer() {
    if (monitorTimer_ != CTimerService::kNoTimer) return;
    SetupNode *panel = FindNodeById(gRefreshPageNode, advanced_node::kMonitorPanel);
    CView *view = panel != nullptr ? NodeView(*panel) : nullptr;
    if (view != nullptr) monitorTimer_ = GetTimerService()->AddViewTimer(view, kMonitorTicks, 0);
  }

  UINT32 monitorTimer_ = CTimerService::kNoTimer;
};

CAdvancedMode gAdvancedMode;

}  // namespace

// Builds the frame first, as the root that the rest relies on.
void BuildAdvancedModePages() {
  // Both page pointers are cleared first, so that neither still names a page of an earlier build.
  gAdvancedFormPageNode = nullptr;
  gPreviousAdvancedFormPageNode = nullptr;
  BuildAdvancedFrame();
  // Without a frame nothing more is built, and the favourites depth and direction keep their
  // values.
  if (gRefreshPageNode == nullptr) return;
  BuildAdvancedTopMenu();
  BuildFaqPopup();
  BuildHardwareMonitorList();
  BuildFormPagesOf(advanced_form::kRoot);
  // gStartFormId has to be set by now. It may equal the root or a prebuilt form, and
  // BuildFormItemList then gets the same page twice.
  BuildFormPagesOf(gStartFormId);
  for (UINT16 formId : kPrebuiltForms) BuildFormPagesOf(formId);
  gFavouritesDepth = 0;
  gFavouritesDirection = FavouritesDirection::Forward;
}

void OpenAdvancedModeSetup() {
  gBoardPages.BuildAdvancedModePages = BuildAdvancedModePages;
  gBoardPages.BuildFormItemList = BuildFormItemList;
  gBoardPages.AddDefaultPinlistItems = AddDefaultPinlistItems;
  // The stored favourites are read at setup start, after the defaults.
  RegisterPinlistPage();
  gBoardPages.FindFormPageByFormId = FindFormPageByFormId;
  gBoardPages.FindFormPageByPageId = FindFormPageByPageId;
  gBoardPages.OpenAdvancedFormPage = OpenAdvancedFormPage;
  gBoardPages.HideAllFormPages = HideAllFormPages;
  gBoardPages.FocusTopMenuEntry = FocusTopMenuEntry;
  gBoardPages.GoBackFromFormPage = GoBackFromFormPage;
  gBoardPages.GetBoardItemText = BoardItemText;
  gOpenEnginePage = OpenEnginePage;
  gQuestionRowHelpHandler = FormItemHelpCallback;
  gBuildNewFormPages = BuildNewFormPages;
  HotKeyRow(HotKeyAction::ModeSwitch).Handler = &ToggleLumoModeHotKey;
  // Set last, when the page table and the hooks are already filled.
  SetSetupContent(&gAdvancedMode);
}
