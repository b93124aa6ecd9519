// The profile page's saves on the simulated machine: the name typed into
// the edit box, the caller's export, the file on the stick and the box
// that reports it. A failed export or a name that leaves the folder writes
// no file; a failed write is reported and its file closed; a save under an
// existing name leaves exactly the new contents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/profiles/profile_page.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "resources/engine_strings.h"
#include "tests/board/screen_machine.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/dialogs/edit_box.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

using Bytes = std::vector<UINT8>;

constexpr EFI_GUID kDriverFile = {0x7A31C0E2, 0x4B58, 0x4D1F, {0x9C, 0x02, 0x6E, 0x41, 0xB7, 0x35, 0xD8, 0x10}};

// What the user types into the edit box, and the boxes the page showed.
struct Dialogs {
  std::u16string Name;
  std::vector<MessagePopupContent> Boxes;
};
Dialogs gDialogs;

// Each poll of the keyboard answers the dialog that is up: the edit box
// with the name, a message box with its first button.
EFI_STATUS EFIAPI ReadKey(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *, EFI_KEY_DATA *) {
  // Once a dialog has its answer, ModalQuit is set until its loop ends. Further polls must do
  // nothing in that time, or the same box would be recorded and answered twice.
  if (!gModalDialogActive || GetEventLoop()->ModalQuit) return EFI_NOT_READY;
  // The null check matters when no edit box exists, as a null node could otherwise match a page
  // node that is null too.
  if (EditBoxNode() != nullptr && gLastShownPageNode == EditBoxNode()) {
    CommitEditBoxText(reinterpret_cast<const CHAR16 *>(gDialogs.Name.c_str()));
  } else if (gLastShownPageNode == gMessagePopupNode) {
    // The content is taken while the box is still up, before the answer dismisses it.
    gDialogs.Boxes.push_back(MessagePopupShown());
    AnswerMessageBox(kMessageBoxFirstButton);
  }
  return EFI_NOT_READY;
}
// Only the slot that reads a key is filled. The others are null and must not be called.
EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL gInput = {nullptr, ReadKey, nullptr, nullptr, nullptr, nullptr};

// The caller's routine: hands out gExport, or fails.
struct Export {
  Bytes Image;
  EFI_STATUS Status = EFI_SUCCESS;
  int Calls = 0;
};
Export gExport;

// The image is copied into pool memory, so the page gets a buffer of its own and gExport stays
// intact for the comparison afterwards.
EFI_STATUS EFIAPI ExportRoutine(UINTN operation, void **buffer, UINTN *size) {
  if (operation != kProfileExport) return EFI_UNSUPPORTED;
  ++gExport.Calls;
  if (EFI_ERROR(gExport.Status)) return gExport.Status;
  *buffer = AllocateCopyPool(gExport.Image.size(), gExport.Image.data());
  *size = gExport.Image.size();
  return EFI_SUCCESS;
}

constexpr EFI_STRING_ID kSaveFailed = static_cast<EFI_STRING_ID>(EngineString::ProfileSaveFailed);

// Runs the page on a simulated machine and screen. Press starts a save, ReadKey answers the
// dialogs it opens, and the test then looks at the stick's files and the recorded boxes.
class ProfilePage : public FirmwareTest {
 protected:
  void SetUp() override {
    gImageHandle = nullptr;
    RecordImageServices(Machine().CreateImageHandle(nullptr, kDriverFile), ST());
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    // A fatal failure inside Attach only returns from Attach, so the wrapper is needed to stop
    // SetUp as well.
    ASSERT_NO_FATAL_FAILURE(screen_.Attach(Machine(), &gInput));
    gDialogs = Dialogs{};
    gExport = Export{};
  }
  void TearDown() override {
    // The page is closed first, while the screen and the machine it uses still exist.
    CloseOcProfilePage();
    ScreenMachine::Detach();
    FirmwareTest::TearDown();
  }

  // F2 (or Ctrl+F2) on the page with name typed.
  void Press(const char16_t *name, bool control = false) {
    gDialogs.Name = name;
    // Emptied for each press, so Boxes holds only what this press showed.
    gDialogs.Boxes.clear();
    KeyRecord &key = GetEventLoop()->Key;
    // The record is shared by all presses, so it is reset to keep an earlier shift state from
    // turning F2 into Ctrl+F2.
    key = KeyRecord{};
    key.ScanCode = SCAN_F2;
    // The control bit counts only together with the bit that marks the shift state as valid.
    if (control) key.ShiftState = EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED;
    // The dialogs are answered within this call, so the save is finished when it returns.
    OcProfilePageKeyCallback(nullptr, nullptr, 0, nullptr);
  }
  std::vector<EFI_STRING_ID> Texts() const {
    std::vector<EFI_STRING_ID> texts;
    for (const MessagePopupContent &box : gDialogs.Boxes) texts.push_back(box.Text);
    return texts;
  }

  ScreenMachine screen_;
};

TEST_F(ProfilePage, ASavedProfileHoldsExactlyTheExportEvenOverALongerFile) {
  // The stick has to be there before the page is prepared, since its volumes are listed then.
  sim::FileVolume stick(Machine(), sim::UsbVolumePath());
  ASSERT_EQ(PrepareOcProfilePage(ExportRoutine), EFI_SUCCESS);
  gExport.Image = Bytes(40, 0xA5);
  Press(u"DAILY");
  // Checked with count first, because operator[] would add an empty entry for a missing file.
  ASSERT_EQ(stick.Files().count(u"DAILY.CMO"), 1u);
  EXPECT_EQ(stick.Files()[u"DAILY.CMO"], gExport.Image);
  ASSERT_EQ(gDialogs.Boxes.size(), 1u);
  EXPECT_NE(gDialogs.Boxes[0].Text, kSaveFailed);
  // The same name again, no question asked, and nothing of the old file left.
  gExport.Image = Bytes{1, 2, 3};
  Press(u"DAILY");
  EXPECT_EQ(stick.Files()[u"DAILY.CMO"], (Bytes{1, 2, 3}));
  // A single box means that only the result was reported, with no question about replacing the
  // file.
  EXPECT_EQ(gDialogs.Boxes.size(), 1u);
  EXPECT_EQ(stick.OpenFiles(), 0u);
  EXPECT_FALSE(OcProfilePageLeft());
}

TEST_F(ProfilePage, AFailedExportOrANameOutOfTheFolderWritesNothing) {
  sim::FileVolume stick(Machine(), sim::UsbVolumePath());
  // The folder exists, so PROFILES/X would be a reachable path and is turned down for its name
  // alone.
  stick.AddDirectory(u"PROFILES");
  ASSERT_EQ(PrepareOcProfilePage(ExportRoutine), EFI_SUCCESS);
  gExport.Status = EFI_DEVICE_ERROR;
  Press(u"DAILY");
  EXPECT_EQ(gExport.Calls, 1);
  EXPECT_EQ(Texts(), std::vector<EFI_STRING_ID>{kSaveFailed});

  // The export works again and its count is back at zero, so only the name can stop these saves.
  gExport = Export{Bytes{7}, EFI_SUCCESS, 0};
  for (const char16_t *name : {u"..\\X", u"PROFILES/X", u"fs1:X"}) {
    SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
    Press(name);
    EXPECT_EQ(Texts(), std::vector<EFI_STRING_ID>{kSaveFailed});
  }
  // A bad name is refused before the caller is asked for an export.
  EXPECT_EQ(gExport.Calls, 0);
  EXPECT_TRUE(stick.Files().empty());
  EXPECT_FALSE(OcProfilePageLeft());
}

TEST_F(ProfilePage, AFailedWriteIsToldAndItsFileClosed) {
  sim::FileVolume stick(Machine(), sim::UsbVolumePath());
  ASSERT_EQ(PrepareOcProfilePage(ExportRoutine), EFI_SUCCESS);
  gExport.Image = Bytes(16, 1);
  // Set after the page is prepared. The export succeeds, so the failure comes from the write
  // itself.
  stick.FailWrites(true);
  Press(u"DAILY");
  EXPECT_EQ(Texts(), std::vector<EFI_STRING_ID>{kSaveFailed});
  EXPECT_EQ(stick.OpenFiles(), 0u);
  EXPECT_FALSE(OcProfilePageLeft());
}

EFI_STATUS EFIAPI RefusingImport(UINTN operation, void **, UINTN *) {
  return operation == kProfileImport ? EFI_VOLUME_CORRUPTED : EFI_UNSUPPORTED;
}

TEST_F(ProfilePage, ARefusedProfileIsToldAndThePageStays) {
  sim::FileVolume stick(Machine(), sim::UsbVolumePath());
  // Added before the page is prepared, so that it shows up as the single row selected below.
  stick.Files()[u"BAD.CMO"] = Bytes(56, 0x11);
  ASSERT_EQ(PrepareOcProfilePage(RefusingImport), EFI_SUCCESS);
  ASSERT_EQ(OcProfileRowCount(), 1u);
  INT32 row = 0;
  EXPECT_EQ(OcProfileFileListCallback(nullptr, &row), 0);
  // The first box asks whether to load. ReadKey takes its first button, the import runs and is
  // refused, and the second box reports that.
  EXPECT_EQ(Texts(), (std::vector<EFI_STRING_ID>{static_cast<EFI_STRING_ID>(EngineString::ProfileLoadQuestion),
                                                 static_cast<EFI_STRING_ID>(EngineString::ProfileLoadFailed)}));
  EXPECT_EQ(stick.OpenFiles(), 0u);
  EXPECT_FALSE(OcProfilePageLeft());
  EXPECT_FALSE(gModalDialogActive);
  // After the boxes the profile page must be the shown page again.
  EXPECT_EQ(gLastShownPageNode, OcProfilePageNode());
}

// The settings' text over a board formset of one setting.
class SettingsTextPage : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet set = NewFormSet(kBoardFormSet, 16);
    set.AddForm(kMainForm, strings_.Add(u"Main"))
        .CheckBox({.Prompt = strings_.Add(u"Switch"), .Id = 0x2001, .VarStore = 1, .VarOffset = 0});
    // The checkbox reads the byte at offset 0, so a store filled with ones makes it Enabled, the
    // word the test looks for.
    Store(std::vector<UINT8>(16, 1));
    Load(set);
    PageInfo *page = nullptr;
    ASSERT_EQ(GetPageInfo(PageOfForm(kMainForm), &page), EFI_SUCCESS);
    page->Flags &= ~page_flags::kDynamicTop;
    ASSERT_NO_FATAL_FAILURE(screen_.Attach(Machine(), &gInput));
    gDialogs = Dialogs{};
  }
  void TearDown() override {
    CloseOcProfilePage();
    ScreenMachine::Detach();
    FormEngineTest::TearDown();
  }

  static constexpr EFI_GUID kBoardFormSet = {
      0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
  static constexpr UINT16 kMainForm = 10003;
  ScreenMachine screen_;
};

TEST_F(SettingsTextPage, CtrlF2WritesTheTextAndAFailedWriteIsToldWithItsFileClosed) {
  sim::FileVolume stick(Machine(), sim::UsbVolumePath());
  ASSERT_EQ(PrepareOcProfilePage(ExportRoutine), EFI_SUCCESS);
  auto press = [](const char16_t *name) {
    gDialogs.Name = name;
    gDialogs.Boxes.clear();
    KeyRecord &key = GetEventLoop()->Key;
    key = KeyRecord{};
    key.ScanCode = SCAN_F2;
    // The right control key is used here; either control key selects the text instead of the
    // profile.
    key.ShiftState = EFI_SHIFT_STATE_VALID | EFI_RIGHT_CONTROL_PRESSED;
    OcProfilePageKeyCallback(nullptr, nullptr, 0, nullptr);
  };
  press(u"NOTES");
  // The typed name gets the ending _setting.txt, where a profile gets .CMO.
  ASSERT_EQ(stick.Files().count(u"NOTES_setting.txt"), 1u);
  const Bytes &text = stick.Files()[u"NOTES_setting.txt"];
  // The file holds two-byte characters, so the length is half the byte count.
  const std::u16string lines(reinterpret_cast<const char16_t *>(text.data()), text.size() / 2);
  // The match starts at the bracket that ends the line before, so the setting must follow it
  // directly.
  EXPECT_NE(lines.find(u"]\r\nSwitch [Enabled]\r\n"), std::u16string::npos);
  ASSERT_EQ(gDialogs.Boxes.size(), 1u);
  EXPECT_NE(gDialogs.Boxes[0].Text, kSaveFailed);

  stick.FailWrites(true);
  // A new name, so the failure cannot be confused with the file written above.
  press(u"LATER");
  ASSERT_EQ(gDialogs.Boxes.size(), 1u);
  EXPECT_EQ(gDialogs.Boxes[0].Text, kSaveFailed);
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

}  // namespace
