// Shots of the easy mode, the front page, the boot priority page and the
// BBS menu for `make screenshots`, drawn by the pages' own nodes and
// widgets at 1024 x 768, 800 x 600 and 1920 x 1080. The rig's machine has
// no sensors and no boot options, so values read "N/A" and lists are empty.
#include <string>

#include "board/easy_mode/easy_mode.h"
#include "board/easy_mode/easy_mode_state.h"
#include "board/front_page/front_pages.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/root_controller.h"

namespace {

struct Size {
  INT32 Width;
  INT32 Height;
};
constexpr Size kSizes[] = {{1024, 768}, {800, 600}, {1920, 1080}};

void Prepare(ScreenStage &stage, Size size) {
  if (gEngineHiiHandle == nullptr && !EFI_ERROR(LocateHiiProtocols()))
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  ResetShownPages();
  gScaleX = static_cast<float>(size.Width) / 1024.0f;
  gScaleY = static_cast<float>(size.Height) / 768.0f;
  CView *layer = stage.Panel(0, 0, size.Width, size.Height);
  CRootController *controller = GetRootController();
  controller->AddRef();
  layer->SetController(controller);
  controller->RootView = nullptr;
  gCurrentFormPageNode = nullptr;
  // The previous shot's widgets went with its stage.
  gLumoModePageNode = nullptr;
  gEasyMode = EasyModeState{};
  gFrontPageNode = nullptr;
  gBootPriorityPageNode = nullptr;
  gBootPopupNode = nullptr;
}

std::string Name(const char *page, Size size) {
  return std::string(page) + "_" + std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

void ShowFrontPage(SetupNode *const &page) {
  BuildFrontPages();
  ShowPageNode(page, nullptr);
}

// Every page at every size, registered in one pass.
struct PageShots {
  PageShots() {
    for (const Size size : kSizes) {
      ScreenShots().push_back({"easy_mode", Name("easy_mode", size),
                               [size](ScreenStage &stage) {
                                 Prepare(stage, size);
                                 RefreshLumoModePage(nullptr);
                               },
                               size.Width, size.Height});
      const std::pair<const char *, SetupNode *const *> pages[] = {
          {"front_page", &gFrontPageNode}, {"boot_priority", &gBootPriorityPageNode}, {"bbs_menu", &gBootPopupNode}};
      for (auto [name, page] : pages) {
        ScreenShots().push_back({"easy_mode", Name(name, size),
                                 [size, page](ScreenStage &stage) {
                                   Prepare(stage, size);
                                   ShowFrontPage(*page);
                                 },
                                 size.Width, size.Height});
      }
    }
  }
};
const PageShots kPageShots;

}  // namespace
