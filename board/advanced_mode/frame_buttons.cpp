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
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

bool FrameShown() { return gRefreshPageNode != nullptr && gLastShownPageNode == gRefreshPageNode; }

// The tooltip sits under the button, kept on the screen.
constexpr INT32 kTooltipBelow = 3;
constexpr INT32 kTooltipWidth = 115;
constexpr INT32 kTooltipHeight = 25;
constexpr INT32 kTooltipRightMargin = 125;

CView *TooltipView() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  return tooltip != nullptr ? tooltip->GetView() : nullptr;
}

void ShowTooltip(SetupNodeItem *item, EngineString text) {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = TooltipView();
  SetupNode *node = FindNodeByControl(item, gRefreshPageNode);
  CView *button = node != nullptr ? NodeView(*node) : nullptr;
  CView *root = GetRootController()->RootView;
  if (view == nullptr || button == nullptr || root == nullptr) return;
  INT32 x = button->GetAbsoluteX();
  const INT32 y = button->GetAbsoluteY() + button->GetHeight() + kTooltipBelow;
  if (x + kTooltipWidth >= root->GetWidth()) x = root->GetWidth() - kTooltipRightMargin;
  PoolPtr<CHAR16> copy(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(text), nullptr));
  if (!copy) return;
  view->SetX(x);
  view->SetY(y);
  view->SetWidth(kTooltipWidth);
  view->SetHeight(kTooltipHeight);
  view->SetVisible(true);
  tooltip->SetTextAndFit(copy.get());
  view->BringToFront();
}

void HideTooltip() {
  CView *view = TooltipView();
  if (view == nullptr) return;
  view->SendToBack();
  view->MarkDirty();
}

}  // namespace

SetupNodeItem *gLumoModeReturnItem = nullptr;

WidgetEvent EventCodeOf(const void *event) {
  if (event == nullptr) return WidgetEvent::Activate;
  WidgetEventRecord record;
  CopyMem(&record, event, sizeof(record));
  return record.Code;
}

void LanguageButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  gFocusItem = item;
  ShowLanguagePopup(item);
}

void HotKeysButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  switch (EventCodeOf(event)) {
    case WidgetEvent::Activate:
      ShowGeneralHelp();
      break;
    case WidgetEvent::PointerEntered:
      ShowTooltip(item, EngineString::HotKeysTooltip);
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
      RaiseFaqPopup(true);
      break;
    case WidgetEvent::PointerLeft:
      RaiseFaqPopup(false);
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
  gLumoModeReturnItem = gFocusItem;
  gBoardPages.RefreshLumoModePage(nullptr);
}

void ToggleLumoModeHotKey(void *, void *, void *) {
  if (!FrameShown() || gBoardPages.RefreshLumoModePage == nullptr) return;
  gLumoModeReturnItem = gFocusItem;
  gBoardPages.RefreshLumoModePage(nullptr);
}

void MonitorPanelCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Tick || !FrameShown()) return;
  RefreshHardwareMonitorPanel();
}
