// The frame's buttons open the board's other pages: the key list, the
// change log, the easy mode. Those of pages still to come stay inert.
#include "board/advanced_mode/frame_buttons.h"

#include "board/actions/confirmations.h"
#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/faq_popup.h"
#include "board/advanced_mode/language_popup.h"
#include "board/advanced_mode/monitor_panel.h"
#include "board/change_log/change_log_page.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

// The null test comes first because both pointers can be null, and two null pointers would
// otherwise compare as a frame on screen.
bool FrameShown() { return gRefreshPageNode != nullptr && gLastShownPageNode == gRefreshPageNode; }

// The tooltip comes 32 pixels below the pointer; where it would reach the
// screen's right or bottom edge it moves to the right edge instead.
constexpr INT32 kTooltipBelow = 32;
constexpr INT32 kTooltipWidth = 115;
constexpr INT32 kTooltipHeight = 25;
// Equals kTooltipBelow plus kTooltipHeight (32 + 25), the lowest point of the box under the
// pointer, so the three change together.
constexpr INT32 kTooltipRoomBelow = 57;
// The box's width of 115 plus a gap of 10 pixels to the screen's edge.
constexpr INT32 kTooltipRightMargin = 125;

CView *TooltipView() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  return tooltip != nullptr ? tooltip->GetView() : nullptr;
}

void ShowTooltip(EngineString text) {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = TooltipView();
  // The box lies on the screen's root view.
  const CView *root = view != nullptr ? view->GetParent() : nullptr;
  // Without a parent view there is no screen size to place the box against, so nothing is shown.
  if (root == nullptr) return;
  const auto pointer = static_cast<INT32>(GetEventLoop()->PointerX);
  const INT32 y = static_cast<INT32>(GetEventLoop()->PointerY) + kTooltipBelow;
  // y already holds the 32 pixels, while TopBarTooltipX adds its own room below; the offset is
  // taken off again so that it is not counted twice.
  const INT32 x = TopBarTooltipX(pointer, y - kTooltipBelow, root->GetWidth(), root->GetHeight());
  PoolPtr<CHAR16> copy(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(text), nullptr));
  // The text is fetched before the view is touched, so a failed lookup leaves the tooltip as it
  // was.
  if (!copy) return;
  view->SetX(x);
  view->SetY(y);
  view->SetWidth(kTooltipWidth);
  view->SetHeight(kTooltipHeight);
  view->SetVisible(true);
  tooltip->SetTextAndFit(copy.get());
  view->BringToFront();
}

// Drops the box behind the other views instead of making it invisible; BringToFront in ShowTooltip
// undoes this at the next showing.
void HideTooltip() {
  CView *view = TooltipView();
  if (view == nullptr) return;
  view->SendToBack();
  view->MarkDirty();
}

}  // namespace

SetupNodeItem *gLumoModeReturnItem = nullptr;

// On a 1024 by 768 screen a pointer at x 908 keeps its x (908 + 115 = 1023), while x 909 reaches
// 1024 and gives 1024 - 125 = 899. A pointer at y 711 gives 899 too, as 711 + 57 = 768.
INT32 TopBarTooltipX(INT32 pointerX, INT32 pointerY, INT32 screenWidth, INT32 screenHeight) {
  if (pointerX + kTooltipWidth >= screenWidth || pointerY + kTooltipRoomBelow >= screenHeight)
    return screenWidth - kTooltipRightMargin;
  return pointerX;
}

// Reads the code through a local copy of the record, so a given event must point to at least a
// whole WidgetEventRecord.
WidgetEvent EventCodeOf(const void *event) {
  if (event == nullptr) return WidgetEvent::Activate;
  WidgetEventRecord record;
  CopyMem(&record, event, sizeof(record));
  return record.Code;
}

void LanguageButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // Set before the pop-up takes the screen, because closing it may give the focus back to
  // gFocusItem.
  gFocusItem = item;
  ShowLanguagePopup(item);
}

void HotKeysButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  switch (EventCodeOf(event)) {
    case WidgetEvent::Activate:
      ShowGeneralHelp();
      break;
    case WidgetEvent::PointerEntered:
      ShowTooltip(EngineString::HotKeysTooltip);
      break;
    case WidgetEvent::PointerLeft:
      HideTooltip();
      break;
    default:
      break;
  }
}

void FaqButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  switch (EventCodeOf(event)) {
    case WidgetEvent::PointerEntered:
      RaiseFaqPopup(item, true);
      break;
    case WidgetEvent::PointerLeft:
      RaiseFaqPopup(item, false);
      break;
    case WidgetEvent::Activate:
      ShowFaqPopup(item);
      break;
    default:
      break;
  }
}

void LastModifiedButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (EventCodeOf(event) == WidgetEvent::Activate) OpenChangeLogPage();
}

void LumoModeButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate || gBoardPages.RefreshLumoModePage == nullptr) return;
  // Noted before the page changes, since showing another page may move the focus.
  gLumoModeReturnItem = gFocusItem;
  gBoardPages.RefreshLumoModePage(nullptr);
}

// The same step as LumoModeButtonCallback, but a key press is not tied to a widget of the frame,
// so it first checks that the frame is the page shown.
void ToggleLumoModeHotKey(void *, void *, void *) {
  if (!FrameShown() || gBoardPages.RefreshLumoModePage == nullptr) return;
  gLumoModeReturnItem = gFocusItem;
  gBoardPages.RefreshLumoModePage(nullptr);
}

void MonitorPanelCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  // Ticks that come while another page is shown are dropped; the refresh row stays put and goes on
  // from there when the frame returns.
  if (EventCodeOf(event) != WidgetEvent::Tick || !FrameShown()) return;
  RefreshHardwareMonitorPanel();
}
