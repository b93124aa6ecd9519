// The shown page and its one-second page timer, which follows the page
// view from showing to showing.
#include "ui/runtime/setup/node_pages.h"

#include "engine/forms/formsets/dynamic_formsets.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/loop/input_dispatcher.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/setup/form_page_rows.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/timing/timer_service.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

// The form page OpenFormPage opened last. Showing a page directly through ShowPageNode leaves it
// alone, so it can differ from gLastShownPageNode while a dialog is up.
SetupNode *gCurrentFormPageNode = nullptr;
SetupNodeItem *gFocusItem = nullptr;
SetupNode *gAdvancedFormPageNode = nullptr;
SetupNode *gRefreshPageNode = nullptr;
SetupNode *gLastShownPageNode = nullptr;
// Kept beside the node because the two answer different questions: the item tells whether a page
// counts as newly shown, the node whether the page timer has to move.
SetupNodeItem *gLastShownPageItem = nullptr;
SetupNode *gFrontPageNode = nullptr;
SetupNode *gBootPriorityPageNode = nullptr;
SetupNode *gBootPopupNode = nullptr;
bool gModalDialogActive = false;
// A one-shot request: the next RefreshCurrentFormPage marks the static pages instead of updating
// conditions, then clears it.
bool gPageRefreshRequest = false;
bool gValueChangeInProgress = false;
SetupNode *gFormPageNodes = nullptr;

namespace {

constexpr UINT32 kPageTimerTicks = 10;  // one second
UINT32 gPageTimerIndex = CTimerService::kNoTimer;

// A page counts as built when a child of the page layer has its PageTag as id. A page with tag 0
// is never found and is therefore built at every showing.
CView *FindBuiltPage(const SetupNode &page) {
  CView *layer = GetPageLayerView();
  if (layer == nullptr || page.Item == nullptr || page.Item->PageTag == 0) return nullptr;
  for (CView *child = layer->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child->GetId() == page.Item->PageTag) return child;
  }
  return nullptr;
}

void SendTooltipToBack() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = tooltip != nullptr ? tooltip->GetView() : nullptr;
  if (view == nullptr) return;
  view->SendToBack();
  view->Invalidate();
}

// The page timer follows the shown page's view.
void PointPageTimerAt(CView *view) {
  CTimerService *timers = GetTimerService();
  if (gPageTimerIndex != CTimerService::kNoTimer) {
    // A timer already running on this view is left alone, so showing the page again does not
    // restart its second. Active is checked too, because the index alone does not prove that the
    // timer still runs.
    if (timers->ViewTimerAt(gPageTimerIndex).Active && timers->ViewTimerAt(gPageTimerIndex).View == view) return;
    timers->StopViewTimer(gPageTimerIndex);
    gPageTimerIndex = CTimerService::kNoTimer;
  }
  if (view != nullptr) gPageTimerIndex = timers->AddViewTimer(view, kPageTimerTicks, 0);
}

// The match is exact: a view one pixel smaller than the layer counts as a pop-up or partial page
// and is not hidden behind the frame.
bool FillsLayer(const CView &view, const CView &layer) {
  return view.GetX() == 0 && view.GetY() == 0 && view.GetWidth() == layer.GetWidth() &&
         view.GetHeight() == layer.GetHeight();
}

// The frame paints the whole screen: the whole-screen pages left behind it
// are hidden and give back their surfaces, several screens of pixels each,
// until they are shown again.
void HidePagesBehindFrame(CView *frameView) {
  CView *layer = GetPageLayerView();
  if (layer == nullptr || frameView == nullptr || !FillsLayer(*frameView, *layer)) return;
  for (CView *child = layer->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child == frameView || !child->IsVisible() || !FillsLayer(*child, *layer)) continue;
    child->SetVisible(false);
    child->DropCacheSurface();
  }
}

void MarkIfShown(SetupNode *page) {
  if (page != nullptr && page->Widget != nullptr) MarkNodeForUpdate(page);
}

}  // namespace

// Builds the page at its first showing and raises the existing view later. Widgets must exist
// before they are synced, timed or focused, which fixes the order of the steps. The last-shown
// node and item are stored at the end because the steps before compare against the previous page.
void ShowPageNode(SetupNode *page, SetupNodeItem *focusItem) {
  if (page == nullptr) return;
  CEventLoop *loop = GetEventLoop();
  SendTooltipToBack();
  gPageNewlyShown = false;

  CView *built = FindBuiltPage(*page);
  if (built == nullptr) {
    CreateNodeWidgets(page);
    InitNodeWidgets(page, NodeInitStep::Bind);
    gPageNewlyShown = true;
  } else {
    if (CView *view = NodeView(*page)) view->BringToFront();
    // Showing the same page again is not a new showing, so the pointer capture and the widgets'
    // state are not reset.
    gPageNewlyShown = page->Item != gLastShownPageItem;
  }
  CView *layer = GetPageLayerView();
  // Undoes HidePagesBehindFrame. Only views filling the layer are made visible, as those are the
  // only ones it hides.
  if (CView *view = NodeView(*page);
      view != nullptr && layer != nullptr && !view->IsVisible() && FillsLayer(*view, *layer))
    view->SetVisible(true);
  if (page == gRefreshPageNode) HidePagesBehindFrame(NodeView(*page));
  if (gPageNewlyShown) {
    loop->ResetPointerCapture();
    loop->BroadcastReset();
  }
  // gPageNewlyShown still holds its value during the sync and is cleared only at the end of the
  // function.
  SyncNodeWidget(page);

  CView *pageView = NodeView(*page);
  // The second test starts a timer when none is held, as after ResetShownPages.
  if (page != gLastShownPageNode || gPageTimerIndex == CTimerService::kNoTimer) PointPageTimerAt(pageView);

  if (focusItem != nullptr) {
    SetupNode *focus = FindNodeByControl(focusItem, page);
    if (focus != nullptr && focus->Widget != nullptr) loop->BroadcastSetFocus(focus->Widget->GetView());
  }
  for (CKeyListener *listener : loop->KeyListeners) {
    if (listener != nullptr) listener->EnsureFocus();
  }
  if (built != nullptr && gPageNewlyShown && pageView != nullptr) pageView->Invalidate();
  // A pop-up takes the pointer while it is up; any other page gives it back.
  if (CInputDispatcher *dispatcher = FindInputDispatcher())
    dispatcher->SetPointerOwner(page->TypeCode == WidgetType::PopupPageContainer ? pageView : nullptr);

  // Keys go to the page itself while nothing on it has the focus.
  GetRedrawManager()->SetPageView(pageView);
  gLastShownPageNode = page;
  gLastShownPageItem = page->Item;
  gPageNewlyShown = false;
}

void MarkStaticPagesForUpdate() {
  MarkIfShown(gFrontPageNode);
  MarkIfShown(gBootPriorityPageNode);
  MarkIfShown(gBootPopupNode);
}

// Updates conditions or answers a pending refresh request, then syncs the current page either way.
// When the current page is the frame node, the conditions updated are those of the advanced form
// page, if there is one.
void RefreshCurrentFormPage() {
  if (gPageRefreshRequest) {
    MarkStaticPagesForUpdate();
    gPageRefreshRequest = false;
  } else if (gCurrentFormPageNode != nullptr) {
    SetupNode *target = gCurrentFormPageNode == gRefreshPageNode && gAdvancedFormPageNode != nullptr
                            ? gAdvancedFormPageNode
                            : gCurrentFormPageNode->FirstChild;
    UpdateChildConditions(target);
  }
  SyncNodeWidget(gCurrentFormPageNode);
}

// The current page and its id are set before conditions and rows are updated. The rows are marked
// for a rebuild only when RefreshTemplateRows reports a change.
void OpenFormPage(SetupNode *page, PageInfo *enginePage) {
  if (page == nullptr || enginePage == nullptr) return;
  gCurrentFormPageNode = page;
  gCurrentPageId = enginePage->PageIndex;
  gFocusItem = page->Item;
  UpdateChildConditions(page->FirstChild);
  SetupNode *rows = FindNodeById(page, node_id::kFormRows);
  if (rows != nullptr && RefreshTemplateRows(rows, *enginePage)) RaiseUpdateLevel(rows, UpdateLevel::Rebuild);
  // Read after the refresh, which may have changed the rows. A page without rows keeps its own
  // item as the focus.
  if (rows != nullptr && rows->FirstChild != nullptr) gFocusItem = rows->FirstChild->Item;
  ShowPageNode(page, gFocusItem);
}

// The first node with this index and a handle wins; if none has both, the shown page stays. Kind
// is tested before Data is cast, since only form-page nodes are known to hold a PageInfo.
void OpenFormPageById(UINT16 pageIndex) {
  for (SetupNode *node = gFormPageNodes; node != nullptr; node = node->Next) {
    if (node->Item == nullptr || node->Item->Kind != item_kind::kFormPageNode || node->Item->Data == nullptr) continue;
    auto *page = static_cast<PageInfo *>(node->Item->Data);
    if (page->PageIndex == pageIndex && page->HasHandle()) {
      OpenFormPage(node, page);
      return;
    }
  }
}

// Afterwards the next ShowPageNode treats its page as newly shown and starts a new timer.
void ResetShownPages() {
  if (gPageTimerIndex != CTimerService::kNoTimer) GetTimerService()->StopViewTimer(gPageTimerIndex);
  gPageTimerIndex = CTimerService::kNoTimer;
  gLastShownPageNode = nullptr;
  gLastShownPageItem = nullptr;
}

// Does nothing for a page other than the last shown one, so the timer of the page on screen keeps
// running.
void ForgetShownPage(const SetupNode *page) {
  if (page == nullptr || gLastShownPageNode != page) return;
  ResetShownPages();
}

// Once the dialog itself is the last shown page, what lay before it is no longer recorded there,
// so the current form page is returned, which may be null.
SetupNode *PageBeforeDialog(const SetupNode *dialog) {
  if (gLastShownPageNode != nullptr && gLastShownPageNode != dialog) return gLastShownPageNode;
  return gCurrentFormPageNode;
}
