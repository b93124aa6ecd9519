// Shots of the easy mode (alone, with the wizard button's tooltip and with
// the FAQ pop-up), the front page, the boot priority page and the BBS menu
// for `make screenshots`, drawn by the pages' own nodes and widgets. The
// rig's machine has no sensors, drives or boot options, so values read
// "N/A" and lists are empty.
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/faq_popup.h"
#include "board/easy_mode/easy_mode.h"
#include "board/easy_mode/easy_mode_ids.h"
#include "board/easy_mode/easy_mode_state.h"
#include "board/front_page/front_pages.h"
#include "board/system_info/storage_ports.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

void Prepare(ScreenStage &stage) {
  PreparePageStage(stage);
  // The storage lines as the setup's entry collects them.
  CollectStorageDeviceInfo();
  // The previous shot's widgets went with its stage.
  gLumoModePageNode = nullptr;
  gEasyMode = EasyModeState{};
  gFrontPageNode = nullptr;
  gBootPriorityPageNode = nullptr;
  gBootPopupNode = nullptr;
}

// The easy page with the pointer resting on the middle of one of its rows.
SetupNode *PointAt(ScreenStage &stage, EasyNode look) {
  Prepare(stage);
  RefreshLumoModePage(nullptr);
  SetupNode *node = gLumoModePageNode != nullptr ? FindNodeById(gLumoModePageNode, static_cast<INT32>(look)) : nullptr;
  CView *view = node != nullptr ? NodeView(*node) : nullptr;
  if (view == nullptr) return nullptr;
  GetEventLoop()->PointerX = static_cast<UINT32>(view->GetAbsoluteX() + view->GetWidth() / 2);
  GetEventLoop()->PointerY = static_cast<UINT32>(view->GetAbsoluteY() + view->GetHeight() / 2);
  return node;
}

void ShowFrontPage(ScreenStage &stage, SetupNode *const &page) {
  Prepare(stage);
  BuildFrontPages();
  ShowPageNode(page, nullptr);
}

const PageShotRegistration kEasyMode("easy_mode", "easy_mode", [](ScreenStage &stage) {
  Prepare(stage);
  RefreshLumoModePage(nullptr);
});
const PageShotRegistration kWizardTooltip("easy_mode", "easy_mode_wizard_tooltip", [](ScreenStage &stage) {
  SetupNode *button = PointAt(stage, EasyNode::Wizard);
  UINT16 entered = 0;
  if (button != nullptr) TuningWizardButtonHandler(button->Item, &entered);
});
const PageShotRegistration kFaqPopup(
    "easy_mode", "easy_mode_faq_popup",
    [](ScreenStage &stage) {
      SetupNode *button = PointAt(stage, EasyNode::Faq);
      BuildFaqPopup();
      gCurrentFormPageNode = gLumoModePageNode;
      if (button != nullptr) ShowFaqPopup(button->Item);
    },
    [] {
      if (gFaqPopupNode != nullptr) FreeNodeTree(gFaqPopupNode);
      gFaqPopupNode = nullptr;
    });
const PageShotRegistration kFrontPage("easy_mode", "front_page",
                                      [](ScreenStage &stage) { ShowFrontPage(stage, gFrontPageNode); });
const PageShotRegistration kBootPriority("easy_mode", "boot_priority",
                                         [](ScreenStage &stage) { ShowFrontPage(stage, gBootPriorityPageNode); });
const PageShotRegistration kBbsMenu("easy_mode", "bbs_menu",
                                    [](ScreenStage &stage) { ShowFrontPage(stage, gBootPopupNode); });

}  // namespace
