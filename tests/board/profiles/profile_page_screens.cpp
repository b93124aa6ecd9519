// Shots of the settings-profile page for `make screenshots`: a USB stick
// with two profiles and a folder at its root.
#include <vector>

#include "board/profiles/profile_page.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/machine.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"

namespace {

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

const PageShotRegistration kPage(
    "profiles", "profile_page",
    [](ScreenStage &stage) {
      AttachStick();
      PreparePageStage(stage);
      PrepareOcProfilePage(NoProfile);
    },
    // The page, its rows and the volume list go before the machine does.
    [] { CloseOcProfilePage(); });

}  // namespace
