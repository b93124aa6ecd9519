// Firmware Volume 2 over a volume that the project's volume tools built:
// files, sections by type and instance, and the buffer rules of the reads.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/protocols/image.h"
#include "tests/firmware/firmware_test.h"

namespace {

// Reads a prepared volume through the Firmware Volume 2 protocol and compares the results with the
// contents it is expected to hold. For each test the fixture loads the volume file into the
// simulated machine, fetches the protocol from the resulting handle, and keeps both in members
// that the tests and the Section helper share. Files are looked up by GUID, and kMissing must stay
// absent from the volume because a test expects its lookup to fail.
constexpr EFI_GUID kProbe = {0x3F1A2B4C, 0x0001, 0x4D2E, {0x8F, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
constexpr EFI_GUID kOther = {0x3F1A2B4C, 0x0002, 0x4D2E, {0x8F, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
constexpr EFI_GUID kMissing = {0x3F1A2B4C, 0x0003, 0x4D2E, {0x8F, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
// FE612B72-203C-47B1-8560-A66D946EB371 as it lies in memory.
constexpr UINT8 kSubtype[16] = {0x72, 0x2B, 0x61, 0xFE, 0x3C, 0x20, 0xB1, 0x47,
                                0x85, 0x60, 0xA6, 0x6D, 0x94, 0x6E, 0xB3, 0x71};

// A file that cannot be opened yields an empty vector rather than an error, so SetUp checks for
// that first.
std::vector<UINT8> ReadVolume() {
  std::ifstream in(TEST_VOLUME, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FirmwareVolume : public FirmwareTest {
 protected:
  void SetUp() override {
    const std::vector<UINT8> bytes = ReadVolume();
    ASSERT_FALSE(bytes.empty());
    volume_ = Machine().AddFirmwareVolume(bytes);
    ASSERT_NE(volume_, nullptr);
    fv_ = static_cast<EFI_FIRMWARE_VOLUME2_PROTOCOL *>(Machine().Interface(volume_, gEfiFirmwareVolume2ProtocolGuid));
  }
  // The section's content as text, or the status when the read failed.
  std::string Section(const EFI_GUID &file, EFI_SECTION_TYPE type, UINTN instance) {
    // The null buffer makes ReadSection allocate the result itself, so a successful read is paired
    // with FreePool below.
    void *buffer = nullptr;
    UINTN size = 0;
    UINT32 authentication = 0;
    const EFI_STATUS status = fv_->ReadSection(fv_, &file, type, instance, &buffer, &size, &authentication);
    if (status == EFI_NOT_FOUND) return "<not found>";
    if (status != EFI_SUCCESS) return "<error>";
    std::string text(static_cast<char *>(buffer), size);
    BS()->FreePool(buffer);
    return text;
  }

  EFI_HANDLE volume_ = nullptr;
  EFI_FIRMWARE_VOLUME2_PROTOCOL *fv_ = nullptr;
};

TEST_F(FirmwareVolume, SectionsAreFoundByTypeAndInstance) {
  EXPECT_EQ(Section(kProbe, EFI_SECTION_RAW, 0), "first raw");
  EXPECT_EQ(Section(kProbe, EFI_SECTION_RAW, 1), "second raw");
  EXPECT_EQ(Section(kProbe, EFI_SECTION_RAW, 2), "<not found>");
  // Five letters and a terminator in UTF-16 make 12 bytes; the explicit length keeps std::string
  // from stopping at the first zero.
  EXPECT_EQ(Section(kProbe, EFI_SECTION_USER_INTERFACE, 0), std::string("P\0r\0o\0b\0e\0\0\0", 12));
  // The content starts with the 16-byte subtype GUID, so 20 bytes are expected in all.
  EXPECT_EQ(Section(kProbe, EFI_SECTION_FREEFORM_SUBTYPE_GUID, 0),
            std::string(reinterpret_cast<const char *>(kSubtype), 16) + "blob");
  EXPECT_EQ(Section(kProbe, EFI_SECTION_PE32, 0), "<not found>");
  EXPECT_EQ(Section(kOther, EFI_SECTION_RAW, 0), "blob");
  EXPECT_EQ(Section(kMissing, EFI_SECTION_RAW, 0), "<not found>");
  // Section frees what it receives, so a block still live here would have been left behind by a
  // read, failed ones included.
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(FirmwareVolume, ACallersBufferGetsWhatFitsAndAWarning) {
  char buffer[4] = {};
  // A non-null pointer selects the caller's own buffer, with size as its capacity.
  void *into = buffer;
  UINTN size = sizeof buffer;
  UINT32 authentication = 0;
  EXPECT_EQ(fv_->ReadSection(fv_, &kProbe, EFI_SECTION_RAW, 0, &into, &size, &authentication),
            EFI_WARN_BUFFER_TOO_SMALL);
  // The size reported is the full length of "first raw", not the four bytes copied.
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(std::string(buffer, 4), "firs");
}

TEST_F(FirmwareVolume, GetNextFileListsFilesInVolumeOrder) {
  // The key carries the position from one call to the next, so it is zeroed once, outside the
  // loop.
  UINT64 key = 0;
  std::vector<EFI_GUID> names;
  for (;;) {
    // The call overwrites this filter with the type it found, so it is reset on each pass;
    // otherwise the next search would be narrowed to that type.
    EFI_FV_FILETYPE type = 0;  // any
    EFI_GUID name{};
    EFI_FV_FILE_ATTRIBUTES attributes = 0;
    UINTN size = 0;
    if (fv_->GetNextFile(fv_, &key, &type, &name, &attributes, &size) != EFI_SUCCESS) break;
    EXPECT_EQ(type, EFI_FV_FILETYPE_FREEFORM);
    names.push_back(name);
  }
  EXPECT_THAT(names, testing::ElementsAre(kProbe, kOther));

  EFI_FV_FILETYPE type = 0;
  EFI_FV_FILE_ATTRIBUTES attributes = 0;
  UINTN size = 0;
  UINT32 authentication = 0;
  // A null buffer asks for the size and attributes without any data.
  ASSERT_EQ(fv_->ReadFile(fv_, &kOther, nullptr, &size, &type, &attributes, &authentication), EFI_SUCCESS);
  EXPECT_EQ(size, 4u + 4u);  // one raw section: header and "blob"
}

TEST_F(FirmwareVolume, ImageHandleNamesItsFileInTheVolume) {
  const UINT8 packageList[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24, 0, 0, 0, 4, 0, 0, 0xDF};
  EFI_HANDLE image = Machine().CreateImageHandle(volume_, kProbe, packageList);
  auto *loaded = static_cast<EFI_LOADED_IMAGE_PROTOCOL *>(Machine().Interface(image, gEfiLoadedImageProtocolGuid));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->DeviceHandle, volume_);
  const auto *node = reinterpret_cast<const MEDIA_FW_VOL_FILEPATH_DEVICE_PATH *>(loaded->FilePath);
  EXPECT_EQ(node->Header.Type, MEDIA_DEVICE_PATH);
  EXPECT_EQ(node->Header.SubType, MEDIA_PIWG_FW_FILE_DP);
  EXPECT_EQ(node->FvFileName, kProbe);
  // The end node must follow directly, so node + 1 relies on the file node being exactly its
  // 4-byte header and 16-byte GUID.
  EXPECT_EQ(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(node + 1)->Type, END_DEVICE_PATH_TYPE);
  const auto *hii = static_cast<const UINT8 *>(Machine().Interface(image, gEfiHiiPackageListProtocolGuid));
  ASSERT_NE(hii, nullptr);
  // Byte 16 comes right after the list's GUID and is the low byte of its length.
  EXPECT_EQ(hii[16], 24);
  // Without a PE32 section there is no resource, so no package list.
  EFI_HANDLE plain = Machine().CreateImageHandle(volume_, kOther);
  EXPECT_EQ(Machine().Interface(plain, gEfiHiiPackageListProtocolGuid), nullptr);
}

}  // namespace
