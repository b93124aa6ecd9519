// Device files by source name: volume labels, firmware-volume files by
// GUID or name, memory ranges, seeking, and the guard signatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/uefi/protocols/misc.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/files/device_file.h"

namespace {

std::vector<UINT8> Bytes(const std::string &text) { return {text.begin(), text.end()}; }

std::string ReadAll(DeviceFile *file) {
  std::string out(GetDeviceFileSize(file), '\0');
  UINTN count = out.size();
  EXPECT_EQ(ReadDeviceFile(file, out.data(), &count), EFI_SUCCESS);
  out.resize(count);
  return out;
}

class DeviceFiles : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
  std::string Open(const char *path, EFI_SECTION_TYPE section = EFI_SECTION_RAW) {
    DeviceFile *file = OpenDeviceFile(path, EFI_FILE_MODE_READ, section);
    if (file == nullptr) return "<none>";
    std::string text = ReadAll(file);
    EXPECT_EQ(CloseDeviceFile(file), EFI_SUCCESS);
    return text;
  }
};

TEST_F(DeviceFiles, SourcesAreNamedByIndexOrLabel) {
  sim::FileVolume first(Machine(), sim::UsbVolumePath());
  sim::FileVolume second(Machine(), sim::SataVolumePath());
  second.SetLabel(u"BOOT DISK");
  first.Files()[u"a.txt"] = Bytes("first");
  second.Files()[u"a.txt"] = Bytes("second");
  EXPECT_EQ(Open("fs0:\\a.txt"), "first");
  EXPECT_EQ(Open("FS1:\\a.txt"), "second");
  EXPECT_EQ(Open("boot_disk:\\a.txt"), "second");
  EXPECT_EQ(Open("fs2:\\a.txt"), "<none>");
  EXPECT_EQ(Open("fs0:\\missing.txt"), "<none>");
  EXPECT_EQ(Open("fs0"), "<none>") << "no current directory";
  EXPECT_EQ(Open(""), "<none>");
  EXPECT_EQ(Open("b0:0:10"), "<none>") << "no disk";
  EXPECT_EQ(first.OpenFiles() + second.OpenFiles(), 0u);
}

TEST_F(DeviceFiles, FirmwareVolumeFilesByGuidOrNameAndSection) {
  std::ifstream in(TEST_VOLUME, std::ios::binary);
  const std::vector<UINT8> volume{std::istreambuf_iterator<char>(in), {}};
  ASSERT_NE(Machine().AddFirmwareVolume(volume), nullptr);
  EXPECT_EQ(Open("fv0:3F1A2B4C-0001-4D2E-8F00-112233445566"), "first raw");
  EXPECT_EQ(Open("fv0:3f1a2b4c00014d2e8f00112233445566"), "first raw");
  EXPECT_EQ(Open("fv0:probe"), "first raw");
  EXPECT_EQ(Open("fv0:Probe:15"), std::string("P\0r\0o\0b\0e\0\0\0", 12));
  EXPECT_EQ(Open("fv0:3F1A2B4C-0002-4D2E-8F00-112233445566"), "blob");
  EXPECT_EQ(Open("fv0:3F1A2B4C-0003-4D2E-8F00-112233445566"), "<none>");
  EXPECT_EQ(Open("fv1:probe"), "<none>");
}

TEST_F(DeviceFiles, MemoryRangesAndSeekRules) {
  static const char kData[] = "memory range";
  char path[64] = {};
  snprintf(path, sizeof path, "a%llx:%x", static_cast<unsigned long long>(reinterpret_cast<UINTN>(kData)),
           static_cast<unsigned>(sizeof kData - 1));
  DeviceFile *file = OpenDeviceFile(path, EFI_FILE_MODE_READ, EFI_SECTION_RAW);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetDeviceFileSize(file), sizeof kData - 1);
  struct SeekCase {
    INT64 Offset;
    SeekOrigin Whence;
    EFI_STATUS Status;
    UINT64 Position;
  };
  const SeekCase cases[] = {
      {7, SeekOrigin::Start, EFI_SUCCESS, 7},         {-2, SeekOrigin::Current, EFI_SUCCESS, 5},
      {0, SeekOrigin::End, EFI_SUCCESS, 12},          {1, SeekOrigin::End, EFI_UNSUPPORTED, 12},
      {13, SeekOrigin::Start, EFI_ACCESS_DENIED, 12}, {0, static_cast<SeekOrigin>(3), EFI_ACCESS_DENIED, 12},
  };
  for (const SeekCase &c : cases) {
    EXPECT_EQ(FileHandleSeek(file, c.Offset, c.Whence, 0), c.Status) << c.Offset;
    EXPECT_EQ(file->Position, c.Position) << c.Offset;
  }
  ASSERT_EQ(FileHandleSeek(file, 7, SeekOrigin::Start, 0), EFI_SUCCESS);
  char word[5] = {};
  UINTN count = 5;
  EXPECT_EQ(ReadDeviceFile(file, word, &count), EFI_SUCCESS);
  EXPECT_EQ(std::string(word, 5), "range");
  count = 1;
  EXPECT_EQ(ReadDeviceFile(file, word, &count), EFI_END_OF_FILE);
  EXPECT_EQ(CloseDeviceFile(file), EFI_SUCCESS);
}

TEST_F(DeviceFiles, RecordsWithoutTheirSignaturesAreRefused) {
  // A zeroed block where a record would be: neither signature is there.
  std::vector<UINT64> block(32, 0);
  auto *bogus = reinterpret_cast<DeviceFile *>(block.data() + 1);
  UINTN count = 4;
  char buffer[4] = {};
  EXPECT_EQ(ReadDeviceFile(bogus, buffer, &count), EFI_INVALID_PARAMETER);
  EXPECT_EQ(FileHandleSeek(bogus, 0, SeekOrigin::Start, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetDeviceFileSize(bogus), 0u);
  EXPECT_EQ(CloseDeviceFile(bogus), EFI_INVALID_PARAMETER);
  EXPECT_EQ(CloseDeviceFile(nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace

namespace {

// A disk of 8 blocks of 512 bytes, each byte its offset's low byte.
struct ScriptedDisk {
  EFI_BLOCK_IO_MEDIA Media{7, false, true, false, false, false, 512, 0, 7};
  EFI_BLOCK_IO_PROTOCOL BlockIo{};
  EFI_DISK_IO_PROTOCOL DiskIo{};
  std::vector<UINT8> Bytes = std::vector<UINT8>(8 * 512);
  UINT32 LastMediaId = 0;
};

ScriptedDisk *gDisk = nullptr;

EFI_STATUS EFIAPI ReadDisk(EFI_DISK_IO_PROTOCOL *, UINT32 mediaId, UINT64 offset, UINTN size, void *buffer) {
  gDisk->LastMediaId = mediaId;
  if (offset + size > gDisk->Bytes.size()) return EFI_INVALID_PARAMETER;
  std::copy_n(gDisk->Bytes.begin() + static_cast<std::ptrdiff_t>(offset), size, static_cast<UINT8 *>(buffer));
  return EFI_SUCCESS;
}

TEST_F(DeviceFiles, RawDiskRangesReadThroughDiskIo) {
  ScriptedDisk disk;
  gDisk = &disk;
  for (size_t i = 0; i < disk.Bytes.size(); ++i) disk.Bytes[i] = static_cast<UINT8>(i);
  disk.BlockIo.Media = &disk.Media;
  disk.DiskIo.ReadDisk = ReadDisk;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiBlockIoProtocolGuid, EFI_NATIVE_INTERFACE, &disk.BlockIo),
            EFI_SUCCESS);
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiDiskIoProtocolGuid, EFI_NATIVE_INTERFACE, &disk.DiskIo),
            EFI_SUCCESS);

  DeviceFile *range = OpenDeviceFile("b0:204:10", EFI_FILE_MODE_READ, EFI_SECTION_RAW);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(GetDeviceFileSize(range), 0x10u);
  ASSERT_EQ(FileHandleSeek(range, 2, SeekOrigin::Start, 0), EFI_SUCCESS);
  UINT8 bytes[4] = {};
  UINTN count = 4;
  ASSERT_EQ(ReadDeviceFile(range, bytes, &count), EFI_SUCCESS);
  EXPECT_EQ(bytes[0], 0x06) << "offset 0x206";
  EXPECT_EQ(bytes[3], 0x09);
  EXPECT_EQ(disk.LastMediaId, 7u);
  count = 11;
  EXPECT_EQ(ReadDeviceFile(range, bytes, &count), EFI_END_OF_FILE);
  EXPECT_EQ(CloseDeviceFile(range), EFI_SUCCESS);

  DeviceFile *rest = OpenDeviceFile("b0:e00", EFI_FILE_MODE_READ, EFI_SECTION_RAW);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(GetDeviceFileSize(rest), 0x200u) << "to the end of the disk";
  EXPECT_EQ(CloseDeviceFile(rest), EFI_SUCCESS);
  EXPECT_EQ(OpenDeviceFile("b0:1001", EFI_FILE_MODE_READ, EFI_SECTION_RAW), nullptr) << "beyond the disk";
  EXPECT_EQ(OpenDeviceFile("b1:0", EFI_FILE_MODE_READ, EFI_SECTION_RAW), nullptr);
  gDisk = nullptr;
}

}  // namespace
