// Shots of the settings-profile page for `make screenshots`: a USB stick
// with two profiles and a folder at its root, the page at 1024 x 768 in
// English, German and Russian and at the other sizes.
#include <string>

#include "board/profiles/profile_page.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "platform/uefi/system_table.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/machine.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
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

constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// The caller's routine: the page only calls it on F2 or a load.
EFI_STATUS EFIAPI NoProfile(UINTN, void **, UINTN *) { return EFI_UNSUPPORTED; }

void AttachStick() {
  static bool attached = false;
  if (attached) return;
  attached = true;
  // It stays for the rig's whole run, past the machine's end: never freed.
  auto *stick = new sim::FileVolume(*sim::Machine::Current(), sim::UsbVolumePath());
  stick->SetLabel(u"PROFILES");
  stick->AddDirectory(u"ARCHIVE");
  stick->Files()[u"DAILY.CMO"] = std::vector<UINT8>(4096, 0x5A);
  stick->Files()[u"QUIET FANS.CMO"] = std::vector<UINT8>(3584, 0x3C);
  stick->Files()[u"NOTES.TXT"] = std::vector<UINT8>(12, 0x41);
  stick->SetModificationTime(u"ARCHIVE", EFI_TIME{.Year = 2026, .Month = 11, .Day = 3, .Hour = 9, .Minute = 15});
  stick->SetModificationTime(u"DAILY.CMO", EFI_TIME{.Year = 2026, .Month = 12, .Day = 21, .Hour = 18, .Minute = 42});
  stick->SetModificationTime(u"QUIET FANS.CMO", EFI_TIME{.Year = 2026, .Month = 12, .Day = 28, .Hour = 7, .Minute = 5});
}

void Prepare(ScreenStage &stage, const Shot &shot) {
  if (gEngineHiiHandle == nullptr && !EFI_ERROR(LocateHiiProtocols()))
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  const std::string language = shot.Language;
  gRT->SetVariable(const_cast<CHAR16 *>(u"PlatformLang"), &gEfiGlobalVariableGuid, kStored, language.size() + 1,
                   const_cast<char *>(language.c_str()));
  AttachStick();
  ResetShownPages();
  gScaleX = static_cast<float>(shot.Width) / 1024.0f;
  gScaleY = static_cast<float>(shot.Height) / 768.0f;
  CView *layer = stage.Panel(0, 0, shot.Width, shot.Height);
  CRootController *controller = GetRootController();
  controller->AddRef();
  layer->SetController(controller);
  controller->RootView = nullptr;
  gCurrentFormPageNode = nullptr;
  gLastShownPageNode = nullptr;
}

std::string Name(const Shot &shot) {
  return "profile_page_" + std::to_string(shot.Width) + "x" + std::to_string(shot.Height) + "_" + shot.Language;
}

struct PageShots {
  PageShots() {
    for (const Shot &shot : kShots) {
      ScreenShots().push_back({"profiles", Name(shot),
                               [shot](ScreenStage &stage) {
                                 Prepare(stage, shot);
                                 PrepareOcProfilePage(NoProfile);
                               },
                               shot.Width, shot.Height,
                               // The page, its rows and the volume list go
                               // before the machine does.
                               [] { CloseOcProfilePage(); }});
    }
  }
};
const PageShots kPageShots;

}  // namespace
