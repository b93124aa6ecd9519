// The reference board's flash driver, on images made by the capsule tool:
// it accepts only a whole image of this board, and only when the caller
// announced the call; it writes the image's volumes to the store on the
// first volume off USB, counting its blocks down.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services.h"
#include "reference_board/flash_driver/flash_driver.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"

namespace {

constexpr size_t kVolumesOffset = 160;  // the capsule tool's header

std::vector<UINT8> Capsule(const char *name) {
  std::ifstream in(std::string(FOYER_TEST_CAPSULES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

UINT32 gProgressCalls = 0;
UINT32 gLastCounter = 0;
FLASH_DRIVER_PROTOCOL *gDriver = nullptr;

void EFIAPI CountProgress() {
  ++gProgressCalls;
  gLastCounter = *gDriver->Data->ProgressCounter;
}

class FlashDriver : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    usb_ = std::make_unique<sim::FileVolume>(Machine(), sim::UsbVolumePath());
    disk_ = std::make_unique<sim::FileVolume>(Machine(), sim::SataVolumePath());
    ASSERT_EQ(FlashDriverEntry(nullptr, ST()), EFI_SUCCESS);
    ASSERT_EQ(BS()->LocateProtocol(&gFlashDriverProtocolGuid, nullptr, reinterpret_cast<void **>(&gDriver)),
              EFI_SUCCESS);
    gProgressCalls = 0;
  }

  UINT32 Check(const std::vector<UINT8> &image) {
    *gDriver->Data->ControlWord = kFlashControlWord;
    return gDriver->Check(image.data(), nullptr, kFlashCallMode);
  }
  UINT32 Flash(const std::vector<UINT8> &image) {
    *gDriver->Data->ControlWord = kFlashControlWord;
    return gDriver->Flash(image.data(), CountProgress, kFlashCallMode);
  }
  std::vector<UINT8> *Store() {
    auto &files = disk_->Files();
    auto it = files.find(u"FLASHSTORE.BIN");
    return it != files.end() ? &it->second : nullptr;
  }

  std::unique_ptr<sim::FileVolume> usb_;
  std::unique_ptr<sim::FileVolume> disk_;
};

TEST_F(FlashDriver, DescribesTheRunningBoardUntilAnImageIsChecked) {
  EXPECT_STREQ(gDriver->Data->Model, "STORMGATE IV ARCH");
  EXPECT_STREQ(gDriver->Data->VersionPart1, "60");
  EXPECT_STREQ(gDriver->Data->VersionPart2, "01");
  EXPECT_STREQ(gDriver->Data->Date, "02/09/2018");

  const std::vector<UINT8> image = Capsule("board.cap");
  ASSERT_GT(image.size(), kVolumesOffset);
  EXPECT_EQ(Check(image), 0u);
  EXPECT_STREQ(gDriver->Data->VersionPart2, "02");
  EXPECT_STREQ(gDriver->Data->Date, "03/14/2019");
  // The whole of the write, which Flash counts down.
  EXPECT_EQ(*gDriver->Data->ProgressCounter, (image.size() - kVolumesOffset + kFlashBlockBytes - 1) / kFlashBlockBytes);
}

TEST_F(FlashDriver, RefusesAnotherBoardADamagedImageAndAnUnannouncedCall) {
  const std::vector<UINT8> good = Capsule("board.cap");
  std::vector<UINT8> damaged = good;
  damaged[damaged.size() / 2] ^= 0x01;
  std::vector<UINT8> notCapsule = good;
  notCapsule[0] ^= 0xFF;
  EXPECT_EQ(Check(Capsule("other_board.cap")), static_cast<UINT32>(FlashResult::NotThisBoard));
  EXPECT_EQ(Check(damaged), static_cast<UINT32>(FlashResult::Damaged));
  EXPECT_EQ(Check(notCapsule), static_cast<UINT32>(FlashResult::Damaged));
  EXPECT_EQ(gDriver->Check(good.data(), nullptr, kFlashCallMode), static_cast<UINT32>(FlashResult::OutOfTurn));
  // The word announces one call only.
  EXPECT_EQ(Check(good), 0u);
  EXPECT_NE(gDriver->Check(good.data(), nullptr, kFlashCallMode), 0u);

  EXPECT_EQ(Flash(damaged), static_cast<UINT32>(FlashResult::Damaged));
  EXPECT_STRNE(gDriver->Data->ErrorText, "");
  EXPECT_EQ(Store(), nullptr);
  EXPECT_EQ(gProgressCalls, 0u);
}

TEST_F(FlashDriver, WritesTheVolumesToTheStoreCountingBlocksDown) {
  disk_->Files()[u"FLASHSTORE.BIN"] = std::vector<UINT8>(1 << 20, 0xAB);
  const std::vector<UINT8> image = Capsule("board.cap");
  ASSERT_EQ(Flash(image), 0u);
  ASSERT_NE(Store(), nullptr);
  EXPECT_EQ(*Store(), std::vector<UINT8>(image.begin() + kVolumesOffset, image.end()));
  EXPECT_TRUE(usb_->Files().empty());
  EXPECT_EQ(gProgressCalls, (image.size() - kVolumesOffset + kFlashBlockBytes - 1) / kFlashBlockBytes);
  EXPECT_EQ(gLastCounter, 0u);
  EXPECT_EQ(disk_->OpenFiles(), 0u);
}

TEST_F(FlashDriver, AFailedWriteSaysWhy) {
  disk_->LimitWrites(100);
  EXPECT_EQ(Flash(Capsule("board.cap")), static_cast<UINT32>(FlashResult::WriteFailed));
  EXPECT_STREQ(gDriver->Data->ErrorText, "Writing the flash store failed.");
  EXPECT_EQ(gProgressCalls, 0u);
}

}  // namespace
