// The volume list and whole-file access of the board's file tools: names by
// volume index, the USB view numbered by position, whole reads over slow
// devices, writes that count only when every byte landed and leave nothing
// of a longer old file, and the filtered directory listing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/file_system/directory_listing.h"
#include "board/file_system/file_access.h"
#include "board/file_system/file_system_list.h"
#include "platform/services.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"

namespace {

constexpr EFI_GUID kDriverFile = {0x2B6F41C0, 0x51D3, 0x4E8A, {0x93, 0x0E, 0x61, 0x7A, 0x12, 0x44, 0xC5, 0x08}};
constexpr UINT64 kMiB = 1ULL << 20;

std::u16string Text(const CHAR16 *text) { return text != nullptr ? std::u16string(text) : u"<null>"; }

// PCI, USB, CD-ROM: a CD drive on the USB bus.
std::vector<UINT8> UsbCdPath() {
  std::vector<UINT8> path = {0x02, 0x01, 12, 0, 0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0};
  path.insert(path.end(), {0x01, 0x01, 6, 0, 0, 0x14});
  path.insert(path.end(), {0x03, 0x05, 6, 0, 3, 0});
  std::vector<UINT8> cd = {0x04, 0x02, 24, 0};
  cd.resize(24, 0);
  path.insert(path.end(), cd.begin(), cd.end());
  path.insert(path.end(), {0x7F, 0xFF, 4, 0});
  return path;
}

class FileSystem : public FirmwareTest {
 protected:
  void SetUp() override {
    gImageHandle = nullptr;
    RecordImageServices(Machine().CreateImageHandle(nullptr, kDriverFile), ST());
  }
  void TearDown() override {
    FreeFileSystemList();
    FirmwareTest::TearDown();
  }

  sim::FileVolume &Add(std::vector<UINT8> path, UINT64 size = 0) {
    volumes_.push_back(std::make_unique<sim::FileVolume>(Machine(), std::move(path)));
    volumes_.back()->SetVolumeSize(size);
    return *volumes_.back();
  }

  std::vector<UINT8> ReadBack(const CHAR16 *path) {
    EFI_FILE_PROTOCOL *file = OpenFileOnFileSystem(gFileSystemList, path, EFI_FILE_MODE_READ);
    if (file == nullptr) return {0xEE};
    PoolPtr<UINT8> buffer;
    UINTN size = 0;
    const UINTN read = ReadWholeFile(file, buffer, &size);
    file->Close(file);
    EXPECT_EQ(read, size);
    return std::vector<UINT8>(buffer.get(), buffer.get() + size);
  }

  UINTN Write(const CHAR16 *path, const std::vector<UINT8> &bytes) {
    EFI_FILE_PROTOCOL *file = OpenFileOnFileSystem(gFileSystemList, path, kFileModeCreateReadWrite);
    if (file == nullptr) return ~UINTN{0};
    UINTN written = 7;
    const UINTN result = WriteFileBuffer(file, bytes.data(), &written, bytes.size());
    EXPECT_EQ(written, result);
    file->Close(file);
    return result;
  }

  std::vector<std::unique_ptr<sim::FileVolume>> volumes_;
};

TEST_F(FileSystem, NamesVolumesByIndexAndTheUsbViewByPosition) {
  Add(sim::SataVolumePath(), 512 * kMiB);
  Add(UsbCdPath(), 600 * kMiB);
  Add(sim::UsbVolumePath(), 64 * kMiB);
  Add(sim::UsbVolumePath(1), 32 * kMiB).SetLabel(u"TWENTY-CHARACTERS-20");
  ASSERT_EQ(RefreshFileSystemList(), EFI_SUCCESS);

  ASSERT_EQ(gFileSystemList.VolumeCount, 4u);
  ASSERT_EQ(gFileSystemList.UsbCount, 2u);
  const std::vector<UINT8> usb(gFileSystemList.IsUsb, gFileSystemList.IsUsb + 4);
  EXPECT_EQ(usb, (std::vector<UINT8>{0, 0, 1, 1}));
  EXPECT_EQ(Text(gFileSystemList.Names[2]), u"fs2:\\");
  EXPECT_EQ(Text(gFileSystemList.SizedNames[0]), u"fs0:\\ [512 MB]");
  EXPECT_EQ(Text(gFileSystemList.SizedNames[2]), u"fs2:\\ [64 MB]");
  EXPECT_EQ(Text(gFileSystemList.UsbNames[0]), u"fs2:\\");
  EXPECT_EQ(gFileSystemList.UsbVolumeIndex[0], 2u);
  EXPECT_EQ(Text(gFileSystemList.UsbSizedNames[0]), u"fs0:\\ [USB 64 MB]");
  // A label too long for the information buffer leaves the plain names.
  EXPECT_EQ(Text(gFileSystemList.SizedNames[3]), u"fs3:\\");
  EXPECT_EQ(Text(gFileSystemList.UsbSizedNames[1]), u"fs3:\\");
  EXPECT_EQ(gFileSystemList.UsbVolumeIndex[1], 3u);

  const size_t blocks = Machine().LivePoolBlocks();
  FreeFileSystemList();
  EXPECT_LT(Machine().LivePoolBlocks(), blocks);
  EXPECT_EQ(gFileSystemList.VolumeCount, 0u);
  EXPECT_EQ(gFileSystemList.Names, nullptr);
  for (auto &volume : volumes_) EXPECT_EQ(volume->OpenFiles(), 0u);
}

TEST_F(FileSystem, NoVolumeIsUnsupportedAndOpensNothing) {
  EXPECT_EQ(RefreshFileSystemList(), EFI_UNSUPPORTED);
  EXPECT_EQ(gFileSystemList.VolumeCount, 0u);
  EXPECT_EQ(OpenFileOnFileSystem(gFileSystemList, u"fs0:\\A.CAP", EFI_FILE_MODE_READ), nullptr);
  EXPECT_EQ(ReadDirectoryEntries(gFileSystemList, u"fs0:\\", u"", u""), nullptr);
}

TEST_F(FileSystem, ParsesTheVolumeIndexOfAPath) {
  struct Case {
    const CHAR16 *Path;
    UINT64 Index;
  };
  const Case cases[] = {
      {u"fs0:\\", 0},
      {u"fs12:\\DIR\\A.CAP", 12},
      {u" fs1:\\", 0},  // the trimming stops at the blank, the digits at the 'f'
      {u"fs 7:\\", 7},
      {u"fs:\\", 0},
      {u"fs18446744073709551616:\\", ~0ULL},
  };
  for (const Case &c : cases) EXPECT_EQ(ParseFileSystemIndex(c.Path), c.Index) << Text(c.Path).size();
}

TEST_F(FileSystem, TrimsACharacterFromBothEnds) {
  struct Case {
    std::u16string In, Out;
    CHAR16 C;
  };
  const Case cases[] = {{u"ffs1ff", u"s1", u'f'}, {u"ssss", u"", u's'}, {u"a s a", u" s ", u'a'}, {u"", u"", u'x'}};
  for (const Case &c : cases) {
    std::u16string text = c.In;
    TrimCharFromString(reinterpret_cast<CHAR16 *>(text.data()), c.C);
    EXPECT_EQ(std::u16string(text.c_str()), c.Out) << std::string(c.In.begin(), c.In.end());
  }
}

TEST_F(FileSystem, OpensOnTheVolumeThePathNames) {
  for (int volume = 0; volume < 11; ++volume) {
    Add(sim::SataVolumePath()).Files()[u"DIR\\A.BIN"] = {static_cast<UINT8>(volume)};
  }
  volumes_[10]->LimitReads(1);
  ASSERT_EQ(RefreshFileSystemList(), EFI_SUCCESS);
  EXPECT_EQ(ReadBack(u"fs10:\\DIR\\A.BIN"), std::vector<UINT8>{10});
  EXPECT_EQ(ReadBack(u"fs3:\\DIR\\A.BIN"), std::vector<UINT8>{3});

  const std::u16string longPath = u"fs0:\\" + std::u16string(kMaxFilePathChars, u'D');
  for (const CHAR16 *path :
       {u"fs11:\\DIR\\A.BIN", u"fs1:DIR", u"fs1:\\DIR\\MISSING", reinterpret_cast<const CHAR16 *>(longPath.c_str())}) {
    EXPECT_EQ(OpenFileOnFileSystem(gFileSystemList, path, EFI_FILE_MODE_READ), nullptr) << Text(path).size();
  }
  for (auto &volume : volumes_) EXPECT_EQ(volume->OpenFiles(), 0u);
}

TEST_F(FileSystem, AWriteCountsOnlyWhenEveryByteLandedAndCutsTheOldFile) {
  sim::FileVolume &stick = Add(sim::UsbVolumePath());
  stick.Files()[u"OLD.BIN"] = std::vector<UINT8>(100, 0x5A);
  ASSERT_EQ(RefreshFileSystemList(), EFI_SUCCESS);

  EXPECT_EQ(Write(u"fs0:\\OLD.BIN", {1, 2, 3}), 3u);
  EXPECT_EQ(stick.Files()[u"OLD.BIN"], (std::vector<UINT8>{1, 2, 3}));
  EXPECT_EQ(Write(u"fs0:\\NEW.BIN", {4, 5}), 2u);
  EXPECT_EQ(ReadBack(u"fs0:\\NEW.BIN"), (std::vector<UINT8>{4, 5}));

  stick.LimitWrites(2);
  EXPECT_EQ(Write(u"fs0:\\SHORT.BIN", {1, 2, 3, 4}), 0u);
  stick.LimitWrites(SIZE_MAX);
  stick.FailWrites(true);
  EXPECT_EQ(Write(u"fs0:\\FAIL.BIN", {1}), 0u);

  EFI_FILE_PROTOCOL *file = OpenFileOnFileSystem(gFileSystemList, u"fs0:\\NEW.BIN", kFileModeCreateReadWrite);
  ASSERT_NE(file, nullptr);
  UINTN written = 9;
  EXPECT_EQ(WriteFileBuffer(file, nullptr, &written, 4), 0u);
  EXPECT_EQ(written, 0u);
  UINT8 byte = 1;
  EXPECT_EQ(WriteFileBuffer(file, &byte, nullptr, 1), 0u);
  file->Close(file);
}

TEST_F(FileSystem, ListsDirectoriesAndTheFilesThatHoldAPattern) {
  sim::FileVolume &stick = Add(sim::UsbVolumePath());
  const EFI_TIME stamp = {2024, 3, 9, 14, 5, 0, 0, 0, 0, 0, 0};
  for (const char16_t *name : {u"A.CAP", u"b.cap", u"c.rom", u"x.Cap", u"MY.CAP.BAK"}) stick.Files()[name] = {1, 2, 3};
  stick.Files()[u"A.CAP"] = std::vector<UINT8>(4096, 0);
  stick.SetModificationTime(u"A.CAP", stamp);
  stick.AddDirectory(u"DIR");
  stick.Files()[u"DIR\\SUB\\NOTES.TXT"] = {1};
  ASSERT_EQ(RefreshFileSystemList(), EFI_SUCCESS);

  std::unique_ptr<DirectoryListing> root = ReadDirectoryEntries(gFileSystemList, u"fs0:\\", u".cap", u".CAP");
  ASSERT_NE(root, nullptr);
  std::vector<std::u16string> names;
  for (UINT64 i = 0; i < root->Count; ++i) names.push_back(Text(root->Names[i]) + (root->IsDirectory[i] ? u"/" : u""));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A.CAP", u"DIR/", u"MY.CAP.BAK", u"b.cap"}));
  EXPECT_EQ(root->FileSizes[0], 4096u);
  EXPECT_EQ(root->FileSizes[1], 0u);
  EXPECT_EQ(root->ModificationTimes[0].Year, 2024);
  EXPECT_EQ(root->ModificationTimes[0].Minute, 5);

  // Only "." and ".." and no match: ".." is kept, as a directory.
  std::unique_ptr<DirectoryListing> sub = ReadDirectoryEntries(gFileSystemList, u"fs0:\\DIR\\SUB\\", u".cap", u".CAP");
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->Count, 1u);
  EXPECT_EQ(Text(sub->Names[0]), u"..");
  EXPECT_EQ(sub->IsDirectory[0], 1);

  EXPECT_EQ(ReadDirectoryEntries(gFileSystemList, u"fs0:\\A.CAP", u"", u""), nullptr);
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

TEST_F(FileSystem, APulledStickOpensNothingAndListsNothing) {
  sim::FileVolume &stick = Add(sim::UsbVolumePath());
  stick.Files()[u"A.CAP"] = {1, 2};
  ASSERT_EQ(RefreshFileSystemList(), EFI_SUCCESS);
  stick.Remove();
  EXPECT_EQ(ReadDirectoryEntries(gFileSystemList, u"fs0:\\", u".cap", u".CAP"), nullptr);
  EXPECT_EQ(OpenFileOnFileSystem(gFileSystemList, u"fs0:\\A.CAP", EFI_FILE_MODE_READ), nullptr);
  FreeFileSystemList();
  EXPECT_EQ(RefreshFileSystemList(), EFI_UNSUPPORTED);
}

}  // namespace
