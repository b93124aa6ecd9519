// Unpacking archives made by the zip tool (see fixtures/make_archives.sh),
// damaged copies of them, and the copy of the image to USB volumes.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/pool.h"
#include "platform/services.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"
#include "tests/update_net/http_test_support.h"
#include "update/net/usb_copy.h"
#include "update/net/zip_extract.h"

namespace {

// Position of the CRC-32 in a ZIP local file header; the signature, which begins with the letters
// PK, opens the same header.
constexpr size_t kCrcOffset = 14;
constexpr size_t kSignatureOffset = 0;

class Archive : public FirmwareTest {
 protected:
  // Done in the constructor so that the pool functions already work in a derived fixture's SetUp,
  // which unpacks an archive.
  Archive() {
    gST = ST();
    gBS = BS();
    gRT = RT();
  }
  void TearDown() override {
    FreePoolAndNull(session_.ZipBuffer);
    FreePoolAndNull(session_.Rom);
    FirmwareTest::TearDown();
  }
  EFI_STATUS Unzip(const std::vector<UINT8> &archive) {
    // Earlier results are freed and cleared first, so a null Rom after a failure really comes from
    // this call. The session gets a pool copy because TearDown frees it as pool memory. usbName_
    // is not reset and keeps the name of an earlier success.
    FreePoolAndNull(session_.ZipBuffer);
    FreePoolAndNull(session_.Rom);
    session_.RomSize = 0;
    session_.ZipBuffer = AllocateCopyPool(archive.size(), archive.data());
    session_.ZipSize = archive.size();
    return UnzipRom(&session_, usbName_);
  }
  std::vector<UINT8> Rom() const {
    auto *bytes = static_cast<const UINT8 *>(session_.Rom);
    return std::vector<UINT8>(bytes, bytes + session_.RomSize);
  }

  HttpSession session_{};
  CHAR16 usbName_[kUsbFileNameSize] = u"\\Download.zip";
};

TEST_F(Archive, UnpacksDeflatedAndStoredEntries) {
  const std::vector<UINT8> capsule = ReadFixture("board.cap");
  for (const char *name : {"deflated.zip", "stored.zip"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Unzip(ReadFixture(name)), EFI_SUCCESS);
    EXPECT_EQ(Rom(), capsule);
    EXPECT_EQ(std::u16string(usbName_), u"BOARD.CAP");
  }
  // The loop ended with stored.zip, whose entry has no folder. The deflated one keeps "fw/" in
  // OutFileName, while the USB name checked above has the folder removed.
  EXPECT_EQ(std::u16string(session_.OutFileName), u"BOARD.CAP");
  ASSERT_EQ(Unzip(ReadFixture("deflated.zip")), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(session_.OutFileName), u"fw/BOARD.CAP");
}

TEST_F(Archive, DamagedOrIncompleteEntriesAreCrcErrors) {
  const std::vector<UINT8> good = ReadFixture("deflated.zip");
  // Each case starts from a new copy of the good archive, so it carries exactly one defect.
  auto damaged = [&good](auto change) {
    std::vector<UINT8> copy = good;
    change(copy);
    return copy;
  };
  struct Case {
    const char *Name;
    std::vector<UINT8> Archive;
  };
  // The numbers are positions in the ZIP local header: 8 is the compression method and 22 the
  // four-byte uncompressed size, low byte first. Cutting to 20 bytes ends inside the fixed 30-byte
  // header.
  const std::vector<Case> cases = {
      {"data descriptor", ReadFixture("streamed.zip")},
      {"CRC of other data", damaged([](auto &a) { a[kCrcOffset] ^= 1; })},
      {"a data byte changed", damaged([](auto &a) { a[a.size() / 2] ^= 0x40; })},
      {"cut inside the data", damaged([](auto &a) { a.resize(a.size() / 2); })},
      {"cut inside the header", damaged([](auto &a) { a.resize(20); })},
      {"no local header", damaged([](auto &a) { a[kSignatureOffset] = 'Q'; })},
      {"size larger than produced", damaged([](auto &a) { a[22] += 1; })},
      {"size zero", damaged([](auto &a) { std::memset(&a[22], 0, 4); })},
      {"unknown method", damaged([](auto &a) { a[8] = 12; })},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Unzip(c.Archive), EFI_CRC_ERROR);
    // A failure must leave no partial image behind, and the USB name must keep its initial value.
    EXPECT_EQ(session_.Rom, nullptr);
    EXPECT_EQ(session_.RomSize, 0u);
    EXPECT_EQ(std::u16string(usbName_), u"\\Download.zip");
  }
}

class UsbCopy : public Archive {
 protected:
  void SetUp() override {
    // Leaves both the archive and the unpacked image in the session, so each test can choose which
    // one is copied.
    ASSERT_EQ(Unzip(ReadFixture("stored.zip")), EFI_SUCCESS);
    capsule_ = ReadFixture("board.cap");
  }
  std::vector<UINT8> capsule_;
};

TEST_F(UsbCopy, WritesTheExactImageAndCutsALongerFile) {
  sim::FileVolume stick(Machine(), sim::UsbVolumePath());
  // The old file is 5000 bytes longer than the image, so writing over it without cutting it would
  // leave a tail of 0xEE.
  stick.Files()[u"BOARD.CAP"] = std::vector<UINT8>(capsule_.size() + 5000, 0xEE);
  EXPECT_EQ(CopyFileToUSB(&session_, TRUE, usbName_), EFI_SUCCESS);
  EXPECT_EQ(stick.Files()[u"BOARD.CAP"], capsule_);
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

TEST_F(UsbCopy, OnlyCapsuleNamesAndUsbPathsGetACopy) {
  sim::FileVolume stick(Machine(), sim::UsbVolumePath(2));
  sim::FileVolume disk(Machine(), sim::SataVolumePath());
  // These end in ".zip", in ".CAPX" and in a mixed-case ".Cap"; the accepted names end in exactly
  // ".CAP" or ".cap".
  for (const char16_t *name : {u"\\Download.zip", u"BOARD.CAPX", u"board.Cap"})
    EXPECT_NE(CopyFileToUSB(&session_, FALSE, name), EFI_SUCCESS);
  EXPECT_TRUE(stick.Files().empty());
  // The folder is dropped, so "\pub\board.cap" arrives in the root of the stick as "board.cap",
  // and the SATA volume gets nothing.
  EXPECT_EQ(CopyFileToUSB(&session_, FALSE, u"\\pub\\board.cap"), EFI_SUCCESS);
  ASSERT_EQ(stick.Files().count(u"board.cap"), 1u);
  // Not unpacked: the archive itself.
  EXPECT_EQ(stick.Files()[u"board.cap"], ReadFixture("stored.zip"));
  EXPECT_TRUE(disk.Files().empty());
}

}  // namespace
