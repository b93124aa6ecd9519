// Finding and starting the flash driver an image carries, on images made by
// the capsule tool: however the driver is wrapped, what a damaged or
// crafted image does, and which downloaded drivers may run.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/uefi/protocols/section_extraction.h"
#include "tests/firmware/firmware_test.h"
#include "update/capsule/capsule_flash.h"
#include "update/capsule/flash_driver_load.h"
#include "update/capsule/image_search.h"

namespace {

std::vector<UINT8> TestImage(const std::string &name) {
  std::ifstream in(std::string(FOYER_TEST_IMAGES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

// The tests' own section-extraction format (make_test_images.py).
constexpr EFI_GUID kTestExtractionGuid = {0x6E1B2C4A, 0x8D3F, 0x4A57, {0xB9, 0xE0, 0x2F, 0x7C, 0x1D, 0x5A, 0x9B, 0x36}};
constexpr size_t kCapsuleImageSizeOffset = 24;
constexpr size_t kSectionHeaderSize = 4;
constexpr UINT8 kPe32Section = 0x10;

// The carried driver, as the host runs it: it installs its own interface.
FLASH_DRIVER_PROTOCOL gCarried{};
UINT32 gCarriedStarts = 0;
EFI_STATUS EFIAPI CarriedDriverEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *) {
  ++gCarriedStarts;
  return gBS->InstallProtocolInterface(&image, const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), EFI_NATIVE_INTERFACE,
                                       &gCarried);
}

// The firmware's standard decompressor: it hands back the content the
// capsule tool compressed (the driver's PE32 section) when it is given
// exactly the stream, whose first two words are its sizes.
struct StandardDecoder {
  EFI_DECOMPRESS_PROTOCOL Protocol{};
  std::vector<UINT8> Content;
  UINT32 Decodes = 0;
} gDecoder;

bool WholeStream(const void *source, UINT32 sourceSize) {
  UINT32 packed = 0;
  if (sourceSize < 8) return false;
  std::memcpy(&packed, source, sizeof packed);
  return packed + 8 == sourceSize;
}

EFI_STATUS EFIAPI DecoderGetInfo(EFI_DECOMPRESS_PROTOCOL *, void *source, UINT32 sourceSize, UINT32 *destinationSize,
                                 UINT32 *scratchSize) {
  if (!WholeStream(source, sourceSize)) return EFI_INVALID_PARAMETER;
  std::memcpy(destinationSize, static_cast<UINT8 *>(source) + 4, sizeof *destinationSize);
  *scratchSize = 64;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DecoderDecompress(EFI_DECOMPRESS_PROTOCOL *, void *source, UINT32 sourceSize, void *destination,
                                    UINT32 destinationSize, void *, UINT32 scratchSize) {
  if (!WholeStream(source, sourceSize) || destinationSize != gDecoder.Content.size() || scratchSize < 64)
    return EFI_VOLUME_CORRUPTED;
  std::memcpy(destination, gDecoder.Content.data(), destinationSize);
  ++gDecoder.Decodes;
  return EFI_SUCCESS;
}

// A GUID-defined section's extraction: the data after the section's own
// header, in pool memory that the caller frees.
struct Extraction {
  EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL Protocol{};
  UINT32 Calls = 0;
} gExtraction;

EFI_STATUS EFIAPI ExtractSection(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL *, const void *input, void **output,
                                 UINTN *outputSize, UINT32 *authentication) {
  ++gExtraction.Calls;
  const auto *section = static_cast<const UINT8 *>(input);
  const UINT32 size = section[0] | (section[1] << 8) | (section[2] << 16);
  const UINT16 dataOffset = static_cast<UINT16>(section[20] | (section[21] << 8));
  *outputSize = size - dataOffset;
  if (gBS->AllocatePool(EfiBootServicesData, *outputSize, output) != EFI_SUCCESS) return EFI_OUT_OF_RESOURCES;
  std::memcpy(*output, section + dataOffset, *outputSize);
  *authentication = 0;
  return EFI_SUCCESS;
}

class CapsuleLoad : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(Machine().FirmwareImage(), ST());
    gCarriedStarts = 0;
    driver_ = TestImage("driver.bin");
    gDecoder.Content = {static_cast<UINT8>(kSectionHeaderSize + driver_.size()),
                        static_cast<UINT8>((kSectionHeaderSize + driver_.size()) >> 8), 0, kPe32Section};
    gDecoder.Content.insert(gDecoder.Content.end(), driver_.begin(), driver_.end());
    gDecoder.Protocol = {DecoderGetInfo, DecoderDecompress};
    gDecoder.Decodes = 0;
    Install(&gEfiDecompressProtocolGuid, &gDecoder.Protocol);
    // Two resident drivers, each with its own interface.
    for (FLASH_DRIVER_PROTOCOL &resident : residents_)
      residentHandles_.push_back(Install(&gFlashDriverProtocolGuid, &resident));
    Machine().RegisterImageBytes(driver_, CarriedDriverEntry);
    Machine().ResetCalls();
  }

  EFI_HANDLE Install(const EFI_GUID *guid, void *interface) {
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(BS()->InstallProtocolInterface(&handle, const_cast<EFI_GUID *>(guid), EFI_NATIVE_INTERFACE, interface),
              EFI_SUCCESS);
    return handle;
  }

  std::vector<void *> FlashDrivers() {
    std::vector<void *> drivers;
    for (EFI_HANDLE handle : Machine().HandlesWith(gFlashDriverProtocolGuid))
      drivers.push_back(Machine().Interface(handle, gFlashDriverProtocolGuid));
    return drivers;
  }
  bool OnlyCarriedDriverRuns() { return gCarriedStarts == 1 && FlashDrivers() == std::vector<void *>{&gCarried}; }
  bool ResidentsUntouched() {
    return gCarriedStarts == 0 && FlashDrivers() == std::vector<void *>{&residents_[0], &residents_[1]};
  }

  EFI_STATUS Load(std::vector<UINT8> image, FlashDriverRules rules = {}) {
    return LoadFlashDriverWithRules(image, rules);
  }

  std::vector<UINT8> driver_;
  FLASH_DRIVER_PROTOCOL residents_[2]{};
  std::vector<EFI_HANDLE> residentHandles_;
};

// --- However the image carries the driver -----------------------------

class Carriage : public CapsuleLoad, public ::testing::WithParamInterface<const char *> {};

TEST_P(Carriage, StartsTheCarriedDriverInPlaceOfEveryResidentOne) {
  std::vector<UINT8> image = TestImage(GetParam());
  ASSERT_EQ(LoadFlashDriver(image.data(), image.size(), false), EFI_SUCCESS);
  EXPECT_TRUE(OnlyCarriedDriverRuns());
  EXPECT_EQ(Machine().Calls("LoadImage"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Images, Carriage,
                         ::testing::Values("plain.cap", "stored.cap", "standard.cap", "lzma.cap", "extended.cap",
                                           "nested3.cap"),
                         [](const auto &info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

TEST_F(CapsuleLoad, StandardCompressionIsDecodedByTheFirmware) {
  std::vector<UINT8> image = TestImage("standard.cap");
  ASSERT_EQ(LoadFlashDriver(image.data(), image.size(), false), EFI_SUCCESS);
  EXPECT_EQ(gDecoder.Decodes, 1u);
}

// --- Damaged and crafted images ---------------------------------------

struct Damage {
  const char *Name;
  const char *Image;
  void (*Change)(std::vector<UINT8> &image, const std::vector<UINT8> &driver);
  EFI_STATUS Expected;
};

void CutToThreeQuarters(std::vector<UINT8> &image, const std::vector<UINT8> &) { image.resize(image.size() * 3 / 4); }
void DeclareOneByteMore(std::vector<UINT8> &image, const std::vector<UINT8> &) {
  const UINT32 declared = static_cast<UINT32>(image.size() + 1);
  std::memcpy(image.data() + kCapsuleImageSizeOffset, &declared, sizeof declared);
}
// A header that does not declare the size read is no header: the image is
// searched from its start, where the tool's images have no volume.
void DeclareOneByteLess(std::vector<UINT8> &image, const std::vector<UINT8> &) {
  const UINT32 declared = static_cast<UINT32>(image.size() - 1);
  std::memcpy(image.data() + kCapsuleImageSizeOffset, &declared, sizeof declared);
}
void SectionPastItsFile(std::vector<UINT8> &image, const std::vector<UINT8> &driver) {
  auto at = std::search(image.begin(), image.end(), driver.begin(), driver.end());
  ASSERT_NE(at, image.end());
  UINT8 *header = &*at - kSectionHeaderSize;
  header[0] = 0xF0;
  header[1] = 0xFF;
  header[2] = 0x7F;
}
void Junk(std::vector<UINT8> &image, const std::vector<UINT8> &) {
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<UINT8>(i * 131 + 17);
}
void Unchanged(std::vector<UINT8> &, const std::vector<UINT8> &) {}

void PrintTo(const Damage &damage, std::ostream *out) { *out << damage.Name; }

class Damaged : public CapsuleLoad, public ::testing::WithParamInterface<Damage> {};

TEST_P(Damaged, StartsNothingAndLeavesTheResidentDrivers) {
  std::vector<UINT8> image = TestImage(GetParam().Image);
  GetParam().Change(image, driver_);
  EXPECT_EQ(Load(image), GetParam().Expected);
  EXPECT_TRUE(ResidentsUntouched());
  EXPECT_EQ(Machine().Calls("LoadImage"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Images, Damaged,
    ::testing::Values(Damage{"Cut", "lzma.cap", CutToThreeQuarters, EFI_BAD_BUFFER_SIZE},
                      Damage{"DeclaringTooMuch", "plain.cap", DeclareOneByteMore, EFI_BAD_BUFFER_SIZE},
                      Damage{"DeclaringLess", "plain.cap", DeclareOneByteLess, EFI_NOT_FOUND},
                      Damage{"SectionPastItsFile", "plain.cap", SectionPastItsFile, EFI_NOT_FOUND},
                      Damage{"Junk", "plain.cap", Junk, EFI_NOT_FOUND},
                      Damage{"NestedTooDeep", "nested12.cap", Unchanged, EFI_NOT_FOUND},
                      Damage{"UnlistedGuidDefinedSection", "guided.cap", Unchanged, EFI_NOT_FOUND}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(CapsuleLoad, GuidDefinedSectionGoesOnlyToAListedFormatsExtraction) {
  gExtraction.Protocol = {ExtractSection};
  gExtraction.Calls = 0;
  Install(&kTestExtractionGuid, &gExtraction.Protocol);
  const std::vector<UINT8> image = TestImage("guided.cap");

  EXPECT_EQ(Load(image), EFI_NOT_FOUND);
  EXPECT_EQ(gExtraction.Calls, 0u);
  EXPECT_TRUE(ResidentsUntouched());

  FlashDriverRules rules;
  rules.ExtractionGuids = std::span<const EFI_GUID>(&kTestExtractionGuid, 1);
  EXPECT_EQ(Load(image, rules), EFI_SUCCESS);
  EXPECT_EQ(gExtraction.Calls, 1u);
  EXPECT_TRUE(OnlyCarriedDriverRuns());
}

TEST_F(CapsuleLoad, LzmaDataOfNoMoreThanItsHeaderIsInvalid) {
  const std::vector<UINT8> section = TestImage("short_lzma.sec");
  ImageSearch search({});
  FoundSection found;
  EXPECT_EQ(DecompressSection(section, SectionType::Pe32, search, &found), EFI_INVALID_PARAMETER);
}

// --- Downloaded images ------------------------------------------------

class Downloaded : public CapsuleLoad {
 protected:
  void SetUp() override {
    CapsuleLoad::SetUp();
    const std::vector<UINT8> digest = TestImage("driver.sha256");
    ASSERT_EQ(digest.size(), trusted_[0].size());
    std::memcpy(trusted_[0].data(), digest.data(), digest.size());
    rules_.TrustedDrivers = trusted_;
    rules_.Downloaded = true;
    changed_ = TestImage("changed.bin");
  }
  void SetSecureBoot(UINT8 value) {
    ASSERT_EQ(RT()->SetVariable(const_cast<CHAR16 *>(u"SecureBoot"), const_cast<EFI_GUID *>(&gEfiGlobalVariableGuid),
                                EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS, sizeof value, &value),
              EFI_SUCCESS);
  }

  FlashDriverDigest trusted_[1]{};
  FlashDriverRules rules_;
  std::vector<UINT8> changed_;
};

TEST_F(Downloaded, DriverOfATrustedDigestStarts) {
  EXPECT_EQ(Load(TestImage("lzma.cap"), rules_), EFI_SUCCESS);
  EXPECT_TRUE(OnlyCarriedDriverRuns());
}

TEST_F(Downloaded, DriverWithOneByteChangedStartsNoImage) {
  Machine().RegisterImageBytes(changed_, CarriedDriverEntry);
  std::vector<UINT8> image = TestImage("changed.cap");
  EXPECT_EQ(Load(image, rules_), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(LoadFlashDriver(image.data(), image.size(), true), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Machine().Calls("LoadImage"), 0u);
  EXPECT_TRUE(ResidentsUntouched());

  // A file the user picked is the user's choice.
  EXPECT_EQ(LoadFlashDriver(image.data(), image.size(), false), EFI_SUCCESS);
  EXPECT_TRUE(OnlyCarriedDriverRuns());
}

TEST_F(Downloaded, UnlistedDriverRunsWhenSecureBootAcceptsIt) {
  SetSecureBoot(1);
  Machine().RegisterImageBytes(changed_, CarriedDriverEntry);
  EXPECT_EQ(Load(TestImage("changed.cap"), rules_), EFI_SUCCESS);
  EXPECT_TRUE(OnlyCarriedDriverRuns());
  EXPECT_EQ(Machine().Calls("LoadImage"), 1u);
}

TEST_F(Downloaded, DriverSecureBootRefusesIsUnloadedAndTheResidentsStay) {
  SetSecureBoot(1);
  Machine().RegisterImageBytes(changed_, CarriedDriverEntry, EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Load(TestImage("changed.cap"), rules_), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Machine().Calls("UnloadImage"), 1u);
  EXPECT_EQ(Machine().Calls("StartImage"), 0u);
  EXPECT_TRUE(ResidentsUntouched());
}

TEST_F(Downloaded, SecureBootOffGivesNoImageCheck) {
  SetSecureBoot(0);
  Machine().RegisterImageBytes(changed_, CarriedDriverEntry);
  EXPECT_EQ(Load(TestImage("changed.cap"), rules_), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Machine().Calls("LoadImage"), 0u);
  EXPECT_TRUE(ResidentsUntouched());
}

}  // namespace
