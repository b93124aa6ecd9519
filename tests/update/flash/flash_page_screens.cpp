// Shots of the flash tool's pages for `make screenshots`, drawn by the
// pages' own nodes and widgets: the flash page (the rig's machine has no
// volume, so the browser's lists are left out), the page during a write,
// and the update-method pop-up over it.
#include "platform/services.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"
#include "update/flash/flash_page.h"
#include "update/flash/flash_state.h"
#include "update/flash/update_method_page.h"

namespace {

void ShowFlashPage(ScreenStage &stage) {
  PreparePageStage(stage);
  // The previous shot's widgets went with its stage.
  gFlashTool = FlashToolState{};
  gFlashTool.StorageAvailable = false;
  ShowFlashFilePath(u"fs0:\\");
  BuildLumoFlashPage();
  ShowPageNode(gFlashTool.FlashPage, nullptr);
  ShowFlashProgressBar(FlashProgressMode::Hidden);
}

const PageShotRegistration kPage("flash", "flash_page", ShowFlashPage);

const PageShotRegistration kWriting("flash", "flash_page_writing", [](ScreenStage &stage) {
  ShowFlashPage(stage);
  BeginFlashProgress();
  ShowFlashProgress(3, 5);
});

const PageShotRegistration kMethod("flash", "update_method", [](ScreenStage &stage) {
  ShowFlashPage(stage);
  BuildUpdateMethodPage();
  ShowPageNode(gFlashTool.MethodPage, nullptr);
});

}  // namespace
