// Shots of the easy mode, the front page, the boot priority page and the
// BBS menu for `make screenshots`, drawn by the pages' own nodes and
// widgets. The rig's machine has no sensors, drives or boot options, so
// values read "N/A" and lists are empty.
#include "board/easy_mode/easy_mode.h"
#include "board/easy_mode/easy_mode_state.h"
#include "board/front_page/front_pages.h"
#include "board/system_info/storage_ports.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"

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

void ShowFrontPage(ScreenStage &stage, SetupNode *const &page) {
  Prepare(stage);
  BuildFrontPages();
  ShowPageNode(page, nullptr);
}

const PageShotRegistration kEasyMode("easy_mode", "easy_mode", [](ScreenStage &stage) {
  Prepare(stage);
  RefreshLumoModePage(nullptr);
});
const PageShotRegistration kFrontPage("easy_mode", "front_page",
                                      [](ScreenStage &stage) { ShowFrontPage(stage, gFrontPageNode); });
const PageShotRegistration kBootPriority("easy_mode", "boot_priority",
                                         [](ScreenStage &stage) { ShowFrontPage(stage, gBootPriorityPageNode); });
const PageShotRegistration kBbsMenu("easy_mode", "bbs_menu",
                                    [](ScreenStage &stage) { ShowFrontPage(stage, gBootPopupNode); });

}  // namespace
