// The flash tool on the simulated machine, with images the capsule tool
// made and the reference board's flash driver: browsing the stick, the
// refusals and their messages, the write with its progress and the reset,
// a failed write the user can try again, the way out, the method page,
// and the flash-update and recovery boots.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/file_system/file_system_list.h"
#include "board/performance/cached_setup_variables.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/platform_tables.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "reference_board/flash_driver/flash_driver.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"
#include "update/capsule/capsule_flash.h"
#include "update/flash/file_browser.h"
#include "update/flash/flash_page.h"
#include "update/flash/flash_state.h"
#include "update/flash/flash_tool.h"
#include "update/flash/update_method_page.h"

namespace {

using Bytes = std::vector<UINT8>;
constexpr EFI_GUID kDriverFile = {0x6F0B2D31, 0x8C4E, 0x4A77, {0xB5, 0x19, 0x3E, 0x20, 0xD4, 0x6A, 0x91, 0xC2}};
constexpr size_t kVolumesOffset = 160;  // the capsule tool's header
constexpr UINTN kSetupSize = 621;
constexpr UINTN kBitlockerByte = 74;
constexpr UINT32 kNvBs = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

Bytes ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
Bytes Sample(const char *name) { return ReadFile(std::string(FOYER_TEST_IMAGES) + "/" + name); }

UINT16 Id(EngineString id) { return static_cast<UINT16>(id); }

// Every turn of a loop reads the keyboard: while a message box is up, the
// next answer of the script ends it. Each box is noted.
struct Boxes {
  std::vector<UINT8> Script;
  size_t Next = 0;
  std::vector<MessagePopupContent> Shown;
  UINTN Polls = 0;
};
Boxes gBoxes;

EFI_STATUS EFIAPI ReadKey(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *, EFI_KEY_DATA *) {
  ++gBoxes.Polls;
  if (gModalDialogActive && gLastShownPageNode == gMessagePopupNode && !GetEventLoop()->ModalQuit) {
    gBoxes.Shown.push_back(MessagePopupShown());
    const UINT8 answer = gBoxes.Next < gBoxes.Script.size() ? gBoxes.Script[gBoxes.Next] : kMessageBoxOtherAnswer;
    ++gBoxes.Next;
    AnswerMessageBox(answer);
  }
  return EFI_NOT_READY;
}
EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL gInput = {nullptr, ReadKey, nullptr, nullptr, nullptr, nullptr};

constexpr UINT8 kYes = kMessageBoxFirstButton;
constexpr UINT8 kNo = kMessageBoxOtherAnswer;

struct Internet {
  int Entered = 0;
};
Internet gInternet;

class FlashTool : public FirmwareTest {
 protected:
  void SetUp() override {
    // The tool starts the images' drivers as children of the driver's image.
    gImageHandle = nullptr;
    RecordImageServices(Machine().CreateImageHandle(nullptr, kDriverFile), ST());
    Machine().AttachTextInput();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    gEngineHiiHandle = hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
    ASSERT_NE(gEngineHiiHandle, nullptr);
    stick_ = std::make_unique<sim::FileVolume>(Machine(), sim::UsbVolumePath());
    disk_ = std::make_unique<sim::FileVolume>(Machine(), sim::SataVolumePath());
    Machine().RegisterImageBytes(ReadFile(FOYER_TEST_STAND_IN), FlashDriverEntry);
    ASSERT_EQ(FlashDriverEntry(nullptr, ST()), EFI_SUCCESS);
    SetBitlockerNoticeDone(true);
    GetEventLoop()->KeyCode = nullptr;
    GetEventLoop()->TextInputEx = &gInput;
    gBoxes = Boxes{};
    gInternet = Internet{};
    gFlashToolInternet = {nullptr, [] { ++gInternet.Entered; }, [] { return true; }};
    gFlashTool = FlashToolState{};
    gCurrentFormPageNode = &before_;
    gLastShownPageNode = &before_;
  }
  void TearDown() override {
    gCurrentFormPageNode = &before_;
    ShowPageNode(&before_, nullptr);
    ReleaseFileList();
    FreeFileSystemList();
    FirmwareTest::TearDown();
  }

  void SetBitlockerNoticeDone(bool done) {
    Bytes setup(kSetupSize, 0);
    setup[kBitlockerByte] = done ? 1 : 0;
    ASSERT_EQ(RT()->SetVariable(kPlatformSetupName, &kPlatformSetupGuid, kNvBs, setup.size(), setup.data()),
              EFI_SUCCESS);
  }
  void PutSamples() {
    for (const char *name : {"BOARD.CAP", "STORED.CAP", "OTHER.CAP", "CUT.CAP", "JUNK.CAP"}) {
      stick_->Files()[std::u16string(name, name + std::strlen(name))] = Sample(name);
    }
  }
  void Open(std::vector<UINT8> answers = {}) {
    gBoxes.Script = std::move(answers);
    EnterLumoFlash();
  }
  // The row of the folder list whose text ends with name; -1 for none.
  static INT32 RowOf(const std::u16string &name) {
    for (UINT32 row = 0; row < FileListRowCount(); ++row) {
      const std::u16string text(FileListRow(row));
      if (text.size() >= name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0 &&
          (text.size() == name.size() || text[text.size() - name.size() - 1] == u' ')) {
        return static_cast<INT32>(row);
      }
    }
    return -1;
  }
  static std::vector<std::u16string> RowNames() {
    std::vector<std::u16string> names;
    for (UINT32 row = 0; row < FileListRowCount(); ++row) {
      const std::u16string text(FileListRow(row));
      names.push_back(text.substr(text.rfind(u' ') + 1));
    }
    return names;
  }
  // Chooses a row with the boxes' answers; true when the board was reset.
  bool Choose(INT32 row, std::vector<UINT8> answers) {
    gBoxes.Script = std::move(answers);
    gBoxes.Next = 0;
    gBoxes.Shown.clear();
    try {
      FileListCallback(nullptr, &row);
    } catch (const sim::ResetRequest &) {
      return true;
    }
    return false;
  }
  bool Choose(const std::u16string &name, std::vector<UINT8> answers) {
    const INT32 row = RowOf(name);
    EXPECT_GE(row, 0) << std::string(name.begin(), name.end());
    return Choose(row, std::move(answers));
  }
  static std::u16string Text(EFI_STRING_ID id) {
    PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, id, nullptr));
    return text ? std::u16string(text.get()) : u"<none>";
  }
  static std::u16string Text(EngineString id) { return Text(static_cast<EFI_STRING_ID>(id)); }
  const Bytes *Store() {
    auto it = disk_->Files().find(u"FLASHSTORE.BIN");
    return it != disk_->Files().end() ? &it->second : nullptr;
  }
  void BootIn(UINT32 mode, const Bytes *capsule) {
    hobs_.assign(56, 0);
    const EFI_HOB_GENERIC_HEADER handoff{EFI_HOB_TYPE_HANDOFF, 56, 0};
    std::memcpy(hobs_.data(), &handoff, sizeof(handoff));
    std::memcpy(hobs_.data() + 12, &mode, sizeof(mode));
    if (capsule != nullptr) {
      held_ = *capsule;
      Bytes hob(24, 0);
      const EFI_HOB_GENERIC_HEADER header{EFI_HOB_TYPE_UEFI_CAPSULE, 24, 0};
      const UINT64 base = reinterpret_cast<UINTN>(held_.data());
      const UINT64 length = held_.size();
      std::memcpy(hob.data(), &header, sizeof(header));
      std::memcpy(hob.data() + 8, &base, 8);
      std::memcpy(hob.data() + 16, &length, 8);
      hobs_.insert(hobs_.end(), hob.begin(), hob.end());
    }
    const EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, 8, 0};
    const auto *endBytes = reinterpret_cast<const UINT8 *>(&end);
    hobs_.insert(hobs_.end(), endBytes, endBytes + sizeof(end));
    ASSERT_EQ(BS()->InstallConfigurationTable(const_cast<EFI_GUID *>(&gEfiHobListGuid), hobs_.data()), EFI_SUCCESS);
  }

  SetupNode before_;
  std::unique_ptr<sim::FileVolume> stick_;
  std::unique_ptr<sim::FileVolume> disk_;
  Bytes hobs_;
  Bytes held_;
};

TEST_F(FlashTool, BrowsesFoldersAndListsOnlyFoldersAndImageFiles) {
  for (const char16_t *name : {u"b.cap", u"c.rom", u"x.Cap", u"DIR\\SUB\\DEEP.CAP", u"DIR\\NOTES.TXT"}) {
    stick_->Files()[name] = {1};
  }
  stick_->Files()[u"A.CAP"] = Bytes(4096, 0);
  stick_->SetModificationTime(u"A.CAP", {2024, 3, 9, 14, 5, 0, 0, 0, 0, 0, 0});
  Open();
  EXPECT_EQ(gLastShownPageNode, gFlashTool.MethodPage) << "the method page opens over the flash page";
  EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"A.CAP", u"DIR", u"b.cap"}));
  EXPECT_EQ(std::u16string(FileListRow(0)), u"03/09/2024 14:05           4096        A.CAP");
  EXPECT_EQ(std::u16string(FileListRow(1)), u"00/00/0 00:00          <DIR>        DIR");
  EXPECT_EQ(Text(EngineString::FlashFilePath), u"File Path: fs0:\\");

  EXPECT_FALSE(Choose(u"DIR", {}));
  EXPECT_EQ(std::u16string(gFlashTool.Path), u"fs0:\\DIR\\");
  EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"..", u"SUB"}));
  EXPECT_FALSE(Choose(u"SUB", {}));
  EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"..", u"DEEP.CAP"}));
  EXPECT_FALSE(Choose(u"..", {}));
  EXPECT_EQ(std::u16string(gFlashTool.Path), u"fs0:\\DIR\\");
  EXPECT_TRUE(gBoxes.Shown.empty()) << "folders ask nothing";
  EXPECT_EQ(gFlashTool.RunningInfoShown, true);
  EXPECT_EQ(Text(EngineString::FlashRunningModel), u"Model:  STORMGATE IV ARCH");
  EXPECT_EQ(Text(EngineString::FlashRunningVersion), u"Version:  6001");
  EXPECT_EQ(Text(EngineString::FlashRunningDate), u"Date: 02/09/2018");
}

TEST_F(FlashTool, AFolderWhosePathWouldNotFitIsNotEntered) {
  // "fs0:\" and a folder of 340 characters fit; a second of 10 does not.
  const std::u16string outer(340, u'D');
  stick_->AddDirectory(outer + u"\\NINE_CHARS");
  Open();
  EXPECT_FALSE(Choose(outer, {}));
  EXPECT_EQ(std::u16string(gFlashTool.Path), u"fs0:\\" + outer + u"\\");
  EXPECT_FALSE(Choose(u"NINE_CHARS", {}));
  EXPECT_EQ(std::u16string(gFlashTool.Path), u"fs0:\\" + outer + u"\\");
  EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"..", u"NINE_CHARS"}));
}

TEST_F(FlashTool, AChoiceTheFolderNoLongerListsRefillsAndReadsNothing) {
  PutSamples();
  Open();
  const UINT32 before = FileListRowCount();
  const INT32 last = static_cast<INT32>(before) - 1;
  stick_->Files().erase(u"STORED.CAP");  // the last row
  EXPECT_FALSE(Choose(last, {kYes, kYes}));
  EXPECT_TRUE(gBoxes.Shown.empty());
  EXPECT_EQ(FileListRowCount(), before - 1);

  stick_->Remove();
  EXPECT_FALSE(Choose(0, {kYes, kYes}));
  EXPECT_TRUE(gBoxes.Shown.empty());
  EXPECT_EQ(FileListRowCount(), 0u);
  EXPECT_EQ(Store(), nullptr);
}

TEST_F(FlashTool, WritesAnImageFromTheStickWithItsProgressAndResets) {
  PutSamples();
  SetBitlockerNoticeDone(false);
  Open();
  const Bytes image = Sample("BOARD.CAP");
  EXPECT_TRUE(Choose(u"BOARD.CAP", {kYes, kYes, kYes, kYes}));
  ASSERT_EQ(gBoxes.Shown.size(), 4u);
  EXPECT_EQ(gBoxes.Shown[0].Title, Id(EngineString::BitlockerNoticeTitle));
  EXPECT_EQ(gBoxes.Shown[1].Text, Id(EngineString::FlashReadQuestion));
  EXPECT_EQ(Text(gBoxes.Shown[2].Title), u"Do you really want to update BIOS?");
  EXPECT_EQ(Text(gBoxes.Shown[2].Text),
            u"BIOS information:\n  Model: STORMGATE IV ARCH\n  Ver. 6002\n  Date: 03/14/2019");
  EXPECT_EQ(gBoxes.Shown[3].Text, Id(EngineString::FlashUpdateDone));
  EXPECT_EQ(Text(EngineString::FlashFileVersion), u"Version: 6002");
  EXPECT_EQ(Text(EngineString::FlashFilePath), u"File Path: fs0:\\STORMGATE IV ARCH-KELM-6002.CAP");
  ASSERT_NE(Store(), nullptr);
  EXPECT_EQ(*Store(), Bytes(image.begin() + kVolumesOffset, image.end()));
  EXPECT_EQ(FlashProgressPercent(), 100u);
}

TEST_F(FlashTool, RefusedFilesSayWhyAndWriteNothing) {
  PutSamples();
  struct Case {
    const char16_t *File;
    std::vector<UINT8> Answers;
    EngineString Said;
  };
  const Case cases[] = {
      {u"JUNK.CAP", {kYes, kYes}, EngineString::FlashNotUefiBios},
      {u"CUT.CAP", {kYes, kYes}, EngineString::FlashNotUefiBios},
      {u"OTHER.CAP", {kYes, kYes}, EngineString::FlashNotProperBios},
      {u"BOARD.CAP", {kNo}, EngineString::FlashReadQuestion},       // not read at all
      {u"STORED.CAP", {kYes, kNo}, EngineString::FlashUpdateDone},  // declined: the last box is the question
  };
  Open();
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.File, c.File + std::char_traits<char16_t>::length(c.File)));
    EXPECT_FALSE(Choose(c.File, c.Answers));
    ASSERT_FALSE(gBoxes.Shown.empty());
    if (c.Said != EngineString::FlashUpdateDone) {
      EXPECT_EQ(gBoxes.Shown.back().Text, Id(c.Said));
      EXPECT_EQ(gBoxes.Shown.size(), c.Answers.size() == 1 ? 1u : 2u);
    } else {
      EXPECT_EQ(Text(gBoxes.Shown.back().Title), u"Do you really want to update BIOS?");
    }
    EXPECT_EQ(Store(), nullptr);
    EXPECT_EQ(gLastShownPageNode, gFlashTool.FlashPage);
  }
}

TEST_F(FlashTool, AFailedWriteShowsTheDriversErrorAndTheUserCanTryAgain) {
  PutSamples();
  Open();
  disk_->LimitWrites(100);
  EXPECT_FALSE(Choose(u"BOARD.CAP", {kYes, kYes, kYes}));
  ASSERT_EQ(gBoxes.Shown.size(), 3u);
  EXPECT_EQ(Text(gBoxes.Shown[2].Title), u"BIOS update failed!");
  EXPECT_EQ(Text(gBoxes.Shown[2].Text), u"Writing the flash store failed.");
  EXPECT_EQ(gLastShownPageNode, gFlashTool.FlashPage);

  disk_->LimitWrites(SIZE_MAX);
  EXPECT_TRUE(Choose(u"BOARD.CAP", {kYes, kYes, kYes}));
  const Bytes image = Sample("BOARD.CAP");
  ASSERT_NE(Store(), nullptr);
  EXPECT_EQ(*Store(), Bytes(image.begin() + kVolumesOffset, image.end()));
}

// The tool opened again after a failed write shows its help, not the
// progress text of the write before.
TEST_F(FlashTool, OpenedAgainAfterAFailedWriteItShowsNoOldProgress) {
  PutSamples();
  Open();
  disk_->LimitWrites(100);
  EXPECT_FALSE(Choose(u"BOARD.CAP", {kYes, kYes, kYes}));
  ASSERT_NE(Text(EngineString::FlashProgressText), u"") << "the write showed its progress";
  Open();
  EXPECT_EQ(Text(EngineString::FlashProgressText), u"");
}

// The progress is shown while the write goes on; the keyboard is not read
// between its start and its end, so no key can reach the page.
UINTN gPollsAtBegin = 0;
std::vector<UINTN> gPollsAtSteps;
void NoteBegin() {
  gPollsAtBegin = gBoxes.Polls;
  BeginFlashProgress();
}
void NoteStep(UINT32 done, UINT32 whole) {
  gPollsAtSteps.push_back(gBoxes.Polls);
  ShowFlashProgress(done, whole);
}

TEST_F(FlashTool, NoKeyOrClickIsServedDuringTheWrite) {
  PutSamples();
  Open();
  gPollsAtSteps.clear();
  SetFlashProgressView({NoteBegin, NoteStep});
  EXPECT_TRUE(Choose(u"BOARD.CAP", {kYes, kYes, kYes}));
  ASSERT_FALSE(gPollsAtSteps.empty());
  for (UINTN polls : gPollsAtSteps) EXPECT_EQ(polls, gPollsAtBegin);
}

TEST_F(FlashTool, EscapeAsksBeforeLeavingAndNoKeepsTheTool) {
  PutSamples();
  Open();
  GetEventLoop()->Key.ScanCode = SCAN_ESC;
  gBoxes.Script = {kNo};
  FlashPageKeyCallback(nullptr, nullptr, 0, nullptr);
  ASSERT_EQ(gBoxes.Shown.size(), 1u);
  EXPECT_EQ(gBoxes.Shown[0].Text, Id(EngineString::FlashLeaveQuestion));
  EXPECT_EQ(gCurrentFormPageNode, gFlashTool.FlashPage);

  gBoxes.Script = {kNo, kYes};
  LumoFlashExitHandler(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(gCurrentFormPageNode, &before_);
  EXPECT_EQ(gLastShownPageNode, &before_);
  EXPECT_EQ(gFileSystemList.VolumeCount, 0u) << "the list is released";
}

TEST_F(FlashTool, TheFirmwareUpdateMenuActionOpensTheTool) {
  const FlashToolInternet fake = gFlashToolInternet;
  RegisterFlashTool();
  gFlashToolInternet = fake;
  EXPECT_TRUE(RunMenuAction(static_cast<UINT8>(MenuAction::FirmwareUpdate)));
  EXPECT_EQ(gCurrentFormPageNode, gFlashTool.FlashPage);
  EXPECT_EQ(gLastShownPageNode, gFlashTool.MethodPage);
  EXPECT_EQ(gFlashTool.ReturnPage, &before_);
}

TEST_F(FlashTool, AMethodButtonSelectsOnTheFirstPressAndActsOnTheSecond) {
  Open();
  SelectInternetMethod(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(gInternet.Entered, 0);
  EXPECT_EQ(gFlashTool.Method, UpdateMethod::Internet);
  UpdateMethodNextHandler(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(gInternet.Entered, 1);
  EXPECT_EQ(gFlashTool.Method, UpdateMethod::None);

  SelectStorageMethod(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(gFlashTool.Method, UpdateMethod::Storage);
  SelectInternetMethod(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(gFlashTool.Method, UpdateMethod::Internet) << "another button selects its own method";
  EXPECT_EQ(gInternet.Entered, 1);
}

TEST_F(FlashTool, TheFlashUpdateBootWritesThePlatformsCapsuleOrSaysItFailed) {
  const Bytes image = Sample("BOARD.CAP");
  BootIn(18, &image);
  gBoxes.Script = {kYes};
  bool reset = false;
  try {
    EnterLumoFlash();
  } catch (const sim::ResetRequest &) {
    reset = true;
  }
  EXPECT_TRUE(reset);
  ASSERT_NE(Store(), nullptr);
  EXPECT_EQ(*Store(), Bytes(image.begin() + kVolumesOffset, image.end()));
}

TEST_F(FlashTool, WithoutACapsuleTheFlashUpdateBootSaysSoAndStays) {
  for (const UINT32 mode : {18u, 32u}) {
    SCOPED_TRACE(mode);
    BootIn(mode, nullptr);
    gBoxes = Boxes{};
    gBoxes.Script = {kYes};
    EnterLumoFlash();
    if (mode == 18) {
      ASSERT_EQ(gBoxes.Shown.size(), 1u);
      EXPECT_EQ(gBoxes.Shown[0].Text, Id(EngineString::UpdateFailed));
    } else {
      EXPECT_TRUE(gBoxes.Shown.empty());
    }
    EXPECT_EQ(gLastShownPageNode, gFlashTool.FlashPage) << "no method page: there is nothing to go back to";
    EXPECT_EQ(Store(), nullptr);
    // Leaving resets: there is no page to return to.
    gBoxes.Script = {kYes};
    gBoxes.Next = 0;
    bool reset = false;
    try {
      ConfirmLeaveLumoFlash();
    } catch (const sim::ResetRequest &) {
      reset = true;
    }
    EXPECT_TRUE(reset);
  }
}

}  // namespace
