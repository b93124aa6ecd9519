// Shots of the flash tool's pages for `make screenshots`, drawn at the
// design size by the pages' own nodes and widgets: the flash page (the
// rig's machine has no volume, so the browser's lists are left out), the
// page during a write, and the update-method pop-up over it.
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/views/root_controller.h"
#include "update/flash/flash_page.h"
#include "update/flash/flash_state.h"
#include "update/flash/update_method_page.h"

namespace {

constexpr INT32 kWidth = 1024;
constexpr INT32 kHeight = 768;

void ShowFlashPage(ScreenStage &stage) {
  if (gEngineHiiHandle == nullptr && !EFI_ERROR(LocateHiiProtocols()))
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  ResetShownPages();
  CView *layer = stage.Panel(0, 0, kWidth, kHeight);
  CRootController *controller = GetRootController();
  controller->AddRef();
  layer->SetController(controller);
  controller->RootView = nullptr;
  // The previous shot's widgets went with its stage.
  gFlashTool = FlashToolState{};
  gFlashTool.StorageAvailable = false;
  gCurrentFormPageNode = nullptr;
  ShowFlashFilePath(u"fs0:\\");
  BuildLumoFlashPage();
  ShowPageNode(gFlashTool.FlashPage, nullptr);
  ShowFlashProgressBar(FlashProgressMode::Hidden);
}

const ScreenRegistration kPage("flash", "flash_page", ShowFlashPage, kWidth, kHeight);

const ScreenRegistration kWriting(
    "flash", "flash_page_writing",
    [](ScreenStage &stage) {
      ShowFlashPage(stage);
      BeginFlashProgress();
      ShowFlashProgress(3, 5);
    },
    kWidth, kHeight);

const ScreenRegistration kMethod(
    "flash", "update_method",
    [](ScreenStage &stage) {
      ShowFlashPage(stage);
      BuildUpdateMethodPage();
      ShowPageNode(gFlashTool.MethodPage, nullptr);
    },
    kWidth, kHeight);

}  // namespace
