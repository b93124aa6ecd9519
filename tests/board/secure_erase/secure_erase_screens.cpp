// Shots of the secure-erase page for `make screenshots`: three SATA drives
// on the simulated controller (ready, frozen, without security), the page
// and the frozen drive's restart question.
#include "board/actions/confirmations.h"
#include "board/secure_erase/secure_erase_page.h"
#include "platform/services.h"
#include "platform/uefi/system_table.h"
#include "tests/board/secure_erase/simulated_sata.h"
#include "tests/firmware/machine.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

namespace {

constexpr EFI_GUID kPlatformSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
// The board's "Setup" variable, all zero: the page reads its SATA mode.
constexpr UINTN kSetupSize = 621;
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

void Prepare(ScreenStage &stage) {
  UINT8 setup[kSetupSize] = {};
  gRT->SetVariable(const_cast<CHAR16 *>(u"Setup"), &kPlatformSetupGuid, kStored, sizeof(setup), setup);
  AttachDrives();
  PreparePageStage(stage);
  // The previous shot's widgets went with its stage, and its trees (the
  // page's and the pop-up's) with them.
  gSecureErasePageNode = nullptr;
  gMessagePopupNode = nullptr;
  BuildSecureErasePage();
}

const PageShotRegistration kPage("secure_erase", "secure_erase", [](ScreenStage &stage) {
  Prepare(stage);
  ShowPageNode(gSecureErasePageNode, nullptr);
});
const PageShotRegistration kFrozenRestart("secure_erase", "frozen_restart", [](ScreenStage &stage) {
  Prepare(stage);
  ShowPageNode(gSecureErasePageNode, nullptr);
  SecureEraseRowClicked(1);
  ContinueSecureErase();
});

}  // namespace
