// The running flash driver's check and write: what it is told, what the
// progress bar is given, that keys and clicks during the write do nothing,
// and the whole road with the reference board's driver.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/setup_engine_entry.h"
#include "reference_board/flash_driver/flash_driver.h"
#include "reference_board/key_code/key_code.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/file_volume.h"
#include "tests/ui/loop/loop_machine_test.h"
#include "ui/runtime/loop/pointer_source.h"
#include "update/capsule/capsule_flash.h"

namespace {

std::vector<UINT8> TestImage(const std::string &name) {
  std::ifstream in(std::string(FOYER_TEST_IMAGES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr size_t kVolumesOffset = 160;  // the capsule tool's header
constexpr UINT32 kWholeWrite = 100;
constexpr UINT32 kWriteSteps = 4;

// A driver whose write counts down in steps while the user types and
// clicks, and at the end raises its counter past the start.
struct ScriptedDriver {
  FLASH_DRIVER_PROTOCOL Protocol{};
  FlashDriverData Data{};
  UINT32 Control = 0;
  UINT32 Counter = kWholeWrite;
  CHAR8 Model[20] = "STORMGATE IV ARCH";
  CHAR8 Version1[4] = "60";
  CHAR8 Version2[4] = "02";
  CHAR8 Date[12] = "03/14/2019";
  CHAR8 Error[400] = "Block 3 did not verify.";
  UINT32 Result = 0;
  std::vector<UINT32> ControlAtCall;
  std::vector<const void *> Images;
} gScripted;

UINT32 EFIAPI ScriptedFlash(const void *image, FLASH_PROGRESS_CALLBACK progress, UINT32 mode) {
  gScripted.ControlAtCall.push_back(mode == kFlashCallMode ? gScripted.Control : 0);
  gScripted.Images.push_back(image);
  sim::Machine &machine = *sim::Machine::Current();
  for (UINT32 step = 1; step <= kWriteSteps; ++step) {
    gScripted.Counter -= kWholeWrite / kWriteSteps;
    machine.TypeKey(SCAN_ESC, 0);
    machine.TypeKey(0, u'\r');
    machine.SetPointer(40 + step, 30);
    machine.QueuePointerButton(CorePointerButton::Left);
    progress();
  }
  gScripted.Counter = kWholeWrite + 50;
  progress();
  return gScripted.Result;
}

UINT32 EFIAPI ScriptedCheck(const void *image, FLASH_PROGRESS_CALLBACK, UINT32 mode) {
  gScripted.ControlAtCall.push_back(mode == kFlashCallMode ? gScripted.Control : 0);
  gScripted.Images.push_back(image);
  return gScripted.Result;
}

struct BarLog {
  UINT32 Begun = 0;
  std::vector<std::pair<UINT32, UINT32>> Shown;
} gBar;

void BeginBar() { ++gBar.Begun; }
void ShowBar(UINT32 done, UINT32 whole) { gBar.Shown.emplace_back(done, whole); }

class FlashWrite : public LoopMachineTest {
 protected:
  void SetUp() override {
    RecordImageServices(Machine().FirmwareImage(), ST());
    LoopMachineTest::SetUp();
    ASSERT_EQ(board::InstallKeyCodeProtocol(ST()->ConsoleInHandle), EFI_SUCCESS);
    Machine().AttachCorePointer();
    void *pointer = nullptr;
    ASSERT_EQ(BS()->LocateProtocol(&gCorePointerProtocolGuid, nullptr, &pointer), EFI_SUCCESS);
    pointerSource_ = std::make_unique<CPointerSource>(static_cast<CORE_POINTER_PROTOCOL *>(pointer));
    loop_ = GetEventLoop();
    loop_->PointerSource = pointerSource_.get();
    loop_->AddKeyListener(&keys_);
    loop_->AddPointerListener(&clicks_);
    SetFlashProgressView({BeginBar, ShowBar});
    gBar = {};
    image_ = TestImage("lzma.cap");
  }

  void InstallScriptedDriver() {
    gScripted.Data.ControlWord = &gScripted.Control;
    gScripted.Data.ProgressCounter = &gScripted.Counter;
    gScripted.Data.Model = gScripted.Model;
    gScripted.Data.VersionPart1 = gScripted.Version1;
    gScripted.Data.VersionPart2 = gScripted.Version2;
    gScripted.Data.Date = gScripted.Date;
    gScripted.Data.ErrorText = gScripted.Error;
    gScripted.Protocol = {0, &gScripted.Data, ScriptedFlash, ScriptedCheck};
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid),
                                             EFI_NATIVE_INTERFACE, &gScripted.Protocol),
              EFI_SUCCESS);
  }

  // The turn the page runs once the write is over.
  void NextTurn() {
    loop_->PollKeyboard();
    loop_->PollPointer();
  }

  std::unique_ptr<CPointerSource> pointerSource_;
  CEventLoop *loop_ = nullptr;
  KeyLog keys_;
  PointerLog clicks_;
  std::vector<UINT8> image_;
  CHAR16 errorText_[kFlashErrorTextSize] = {};
};

TEST_F(FlashWrite, KeysAndClicksDuringTheWriteDoNothing) {
  InstallScriptedDriver();
  ASSERT_EQ(FlashFirmware(image_.data(), image_.size(), errorText_), EFI_SUCCESS);
  NextTurn();
  EXPECT_TRUE(keys_.Actions.empty());
  EXPECT_TRUE(clicks_.Events.empty());
  EXPECT_EQ(Machine().PendingKeys(), 0u);
}

TEST_F(FlashWrite, BarFollowsTheCounterDownAndIgnoresItRisingPastItsStart) {
  InstallScriptedDriver();
  ASSERT_EQ(FlashFirmware(image_.data(), image_.size(), errorText_), EFI_SUCCESS);
  EXPECT_EQ(gBar.Begun, 1u);
  const std::vector<std::pair<UINT32, UINT32>> expected = {{25, 100}, {50, 100}, {75, 100}, {100, 100}};
  EXPECT_EQ(gBar.Shown, expected);
  // Announced, and handed the image as read.
  EXPECT_EQ(gScripted.ControlAtCall, std::vector<UINT32>{kFlashControlWord});
  EXPECT_EQ(gScripted.Images, std::vector<const void *>{image_.data()});
}

TEST_F(FlashWrite, FailedWriteGivesTheDriversErrorText) {
  InstallScriptedDriver();
  gScripted.Result = static_cast<UINT32>(FlashResult::WriteFailed);
  EXPECT_EQ(FlashFirmware(image_.data(), image_.size(), errorText_), EFI_UNSUPPORTED);
  EXPECT_EQ(std::u16string(errorText_), u"Block 3 did not verify.");

  // A longer text is cut to the room given.
  std::memset(gScripted.Error, 'x', sizeof gScripted.Error - 1);
  EXPECT_EQ(FlashFirmware(image_.data(), image_.size(), errorText_), EFI_UNSUPPORTED);
  EXPECT_EQ(std::u16string(errorText_), std::u16string(kFlashErrorTextSize - 1, u'x'));
}

TEST_F(FlashWrite, WithoutADriverTheWriteSaysUpdatingFailed) {
  gEngineHiiHandle = hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
  EXPECT_EQ(FlashFirmware(image_.data(), image_.size(), errorText_), EFI_NOT_FOUND);
  EXPECT_EQ(std::u16string(errorText_), u"Updating failed!");
  EXPECT_EQ(gBar.Begun, 0u);
}

TEST_F(FlashWrite, ImageShorterThanItsHeaderDeclaresReachesNeitherCheckNorWrite) {
  InstallScriptedDriver();
  image_.resize(image_.size() - 1);
  EXPECT_EQ(CheckFlashImage(image_.data(), image_.size(), errorText_), EFI_UNSUPPORTED);
  EXPECT_EQ(FlashFirmware(image_.data(), image_.size(), errorText_), EFI_BAD_BUFFER_SIZE);
  EXPECT_TRUE(gScripted.Images.empty());
}

TEST_F(FlashWrite, CheckIsAnnouncedAndItsAnswerKept) {
  EXPECT_EQ(CheckFlashImage(image_.data(), image_.size(), errorText_), EFI_NOT_FOUND);
  FlashImageInfo info;
  EXPECT_EQ(GetFlashImageInfo(&info), EFI_NOT_FOUND);

  InstallScriptedDriver();
  EXPECT_EQ(CheckFlashImage(image_.data(), image_.size(), errorText_), EFI_SUCCESS);
  gScripted.Result = static_cast<UINT32>(FlashResult::NotThisBoard);
  gScripted.Control = 0;
  EXPECT_EQ(CheckFlashImage(image_.data(), image_.size(), errorText_), EFI_UNSUPPORTED);
  EXPECT_EQ(gScripted.ControlAtCall, (std::vector<UINT32>{kFlashControlWord, kFlashControlWord}));

  ASSERT_EQ(GetFlashImageInfo(&info), EFI_SUCCESS);
  EXPECT_STREQ(info.Model, "STORMGATE IV ARCH");
  EXPECT_STREQ(info.Version2, "02");
  EXPECT_STREQ(info.Date, "03/14/2019");
}

// The reference board's driver, carried in the image and started in place
// of the running one, checks it and writes its volumes to the store.
TEST_F(FlashWrite, ReferenceDriverCarriedInTheImageChecksAndWritesIt) {
  sim::FileVolume disk(Machine(), sim::SataVolumePath());
  ASSERT_EQ(FlashDriverEntry(nullptr, ST()), EFI_SUCCESS);  // the resident one
  Machine().RegisterImageBytes(TestImage("driver.bin"), FlashDriverEntry);
  image_ = TestImage("plain.cap");

  ASSERT_EQ(LoadFlashDriver(image_.data(), image_.size(), false), EFI_SUCCESS);
  EXPECT_EQ(Machine().HandlesWith(gFlashDriverProtocolGuid).size(), 1u);
  ASSERT_EQ(CheckFlashImage(image_.data(), image_.size(), errorText_), EFI_SUCCESS);
  ASSERT_EQ(FlashFirmware(image_.data(), image_.size(), errorText_), EFI_SUCCESS);

  const auto store = disk.Files().find(u"FLASHSTORE.BIN");
  ASSERT_NE(store, disk.Files().end());
  EXPECT_EQ(store->second, std::vector<UINT8>(image_.begin() + kVolumesOffset, image_.end()));
  ASSERT_FALSE(gBar.Shown.empty());
  EXPECT_EQ(gBar.Shown.back().first, gBar.Shown.back().second);
}

}  // namespace
