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
#include "platform/memory.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

bool FrameShown() { return gRefreshPageNode != nullptr && gLastShownPageNode == gRefreshPageNode; }

}  // namespace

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
  if (EventCodeOf(event) == WidgetEvent::Activate) ShowGeneralHelp();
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
  gBoardPages.RefreshLumoModePage(nullptr);
}

void MonitorPanelCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Tick || !FrameShown()) return;
  RefreshHardwareMonitorPanel();
}
