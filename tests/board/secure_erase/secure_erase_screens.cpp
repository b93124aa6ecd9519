// Shots of the secure-erase page for `make screenshots`: three SATA drives
// on the simulated controller (ready, frozen, without security), the page
// at 1024 x 768 in English, German and Russian and at the other sizes, and
// the frozen drive's restart question.
#include <string>

#include "board/actions/confirmations.h"
#include "board/secure_erase/secure_erase_page.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "platform/uefi/system_table.h"
#include "tests/board/secure_erase/simulated_sata.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/machine.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/views/root_controller.h"

namespace {

struct Shot {
  INT32 Width;
  INT32 Height;
  const char *Language;
};
constexpr Shot kShots[] = {
    {1024, 768, "en-US"}, {1024, 768, "de-DE"}, {1024, 768, "ru-RU"}, {800, 600, "en-US"}, {1920, 1080, "en-US"},
};

constexpr EFI_GUID kPlatformSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

void AttachDrives() {
  static bool attached = false;
  if (attached) return;
  attached = true;
  // They stay for the rig's whole run, past the machine's end: never freed.
  auto *ready = new sim::SimulatedSataDrive({.Model = "FOYER SATA SSD 860", .Port = 0});
  auto *frozen = new sim::SimulatedSataDrive({.Model = "Frozen SATA SSD", .FrozenAtPowerOn = true, .Port = 2});
  auto *old = new sim::SimulatedSataDrive(
      {.Model = "Early SATA SSD", .SecuritySupported = false, .Port = 3, .Sectors = 250069680});
  new sim::SimulatedSataController(*sim::Machine::Current(), {ready, frozen, old});
}

void Prepare(ScreenStage &stage, const Shot &shot) {
  if (gEngineHiiHandle == nullptr && !EFI_ERROR(LocateHiiProtocols()))
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  UINT8 setup[621] = {};
  gRT->SetVariable(const_cast<CHAR16 *>(u"Setup"), &kPlatformSetupGuid, kStored, sizeof(setup), setup);
  const std::string language = shot.Language;
  gRT->SetVariable(const_cast<CHAR16 *>(u"PlatformLang"), &gEfiGlobalVariableGuid, kStored, language.size() + 1,
                   const_cast<char *>(language.c_str()));
  AttachDrives();
  ResetShownPages();
  gScaleX = static_cast<float>(shot.Width) / 1024.0f;
  gScaleY = static_cast<float>(shot.Height) / 768.0f;
  CView *layer = stage.Panel(0, 0, shot.Width, shot.Height);
  CRootController *controller = GetRootController();
  controller->AddRef();
  layer->SetController(controller);
  controller->RootView = nullptr;
  gCurrentFormPageNode = nullptr;
  // The previous shot's widgets went with its stage, and its trees (the
  // page's and the pop-up's) with them.
  gSecureErasePageNode = nullptr;
  gMessagePopupNode = nullptr;
  BuildSecureErasePage();
}

std::string Name(const char *what, const Shot &shot) {
  return std::string(what) + "_" + std::to_string(shot.Width) + "x" + std::to_string(shot.Height) + "_" + shot.Language;
}

struct PageShots {
  PageShots() {
    for (const Shot &shot : kShots) {
      ScreenShots().push_back({"secure_erase", Name("secure_erase", shot),
                               [shot](ScreenStage &stage) {
                                 Prepare(stage, shot);
                                 ShowPageNode(gSecureErasePageNode, nullptr);
                               },
                               shot.Width, shot.Height});
    }
    for (const Shot &shot : {kShots[0], kShots[1]}) {
      ScreenShots().push_back({"secure_erase", Name("frozen_restart", shot),
                               [shot](ScreenStage &stage) {
                                 Prepare(stage, shot);
                                 ShowPageNode(gSecureErasePageNode, nullptr);
                                 SecureEraseRowClicked(1);
                                 ContinueSecureErase();
                               },
                               shot.Width, shot.Height});
    }
  }
};
const PageShots kPageShots;

}  // namespace
