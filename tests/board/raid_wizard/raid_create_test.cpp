// The RAID wizard against the reference board's RAID driver on the
// simulated machine, with the browser's copy of "RstHiiConfig" held here
// as the engine holds it: each RAID type is created on exactly the disks
// the confirmation lists, a disk that cannot join stops the create before
// anything is sent, and a volume the driver refuses is reported as such.
// What the driver built is read from the volumes it keeps, not from the
// wizard.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "board/performance/cached_setup_variables.h"
#include "board/raid_wizard/raid_choices.h"
#include "board/raid_wizard/raid_driver_access.h"
#include "engine/forms/browser_config.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/hii_strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/protocols/setup_interface.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"

EFI_STATUS EFIAPI RaidDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

namespace {

namespace rc = raid_config;
using Bytes = std::vector<UINT8>;

constexpr EFI_GUID kRaidVariablesGuid = {0xC4D2B0E1, 0x5A37, 0x4F8C, {0x9B, 0x61, 0x2E, 0x7D, 0x3A, 0x9F, 0x0C, 0x45}};
enum Plan : UINT8 { None = 0, Sata = 1, Pcie = 2, FailingSata = 3 };
constexpr UINT8 kUntouched = 0x55;

std::array<UINT8, rc::kStoreSize> *gStore = nullptr;
int gWritesOutsideCallbacks = 0;

EFI_STATUS EFIAPI FindVariableByName(const CHAR16 *name, const EFI_GUID *guid, UINT8 **buffer, UINT64 *size) {
  if (gStore == nullptr || std::u16string(name) != rc::kStoreName ||
      std::memcmp(guid, &rc::kStoreGuid, sizeof(EFI_GUID)) != 0)
    return EFI_NOT_FOUND;
  *buffer = gStore->data();
  *size = gStore->size();
  return EFI_SUCCESS;
}
SetupInterfaceProtocol gInterface = {.FindVariableByName = FindVariableByName};

// The browser's copy takes a driver's blocks only while its callback runs.
EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL *, UINTN *size, EFI_STRING results, BOOLEAN retrieve,
                                  const EFI_GUID *guid, const CHAR16 *name) {
  if (retrieve || results == nullptr || std::u16string(name) != rc::kStoreName) return EFI_UNSUPPORTED;
  if (!gCallingAllCallbacks) {
    ++gWritesOutsideCallbacks;
    return EFI_UNSUPPORTED;
  }
  return ConfigToCachedBlock(gStore->data(), gStore->size(), results);
}
EFI_FORM_BROWSER2_PROTOCOL gBrowser = {nullptr, BrowserCallback};

struct KeptVolume {
  UINT8 Level;
  UINT8 Members;
  UINT8 Strip;
};

class RaidCreate : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gSetupInterface = nullptr;
    gStore = &store_;
    gWritesOutsideCallbacks = 0;
    gRaidDisks = {};
    ForgetRaidDriver();
  }
  void TearDown() override { gStore = nullptr; }

  // The driver over the disks of the plan, and the store as the engine
  // loads it when the setup starts.
  void StartDriver(std::array<UINT8, rc::kPorts> plan) {
    Machine().GetStore()->Set(u"RaidDiskPlan", kRaidVariablesGuid, 3, Bytes(plan.begin(), plan.end()));
    ASSERT_EQ(Machine().StartImage(nullptr, RaidDriverEntry), EFI_SUCCESS);
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    const auto handles = Machine().HandlesWith(gEfiHiiConfigAccessProtocolGuid);
    ASSERT_EQ(handles.size(), 1u);
    auto *access =
        static_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL *>(Machine().Interface(handles[0], gEfiHiiConfigAccessProtocolGuid));
    EFI_STRING progress = nullptr;
    EFI_STRING results = nullptr;
    ASSERT_EQ(access->ExtractConfig(access, nullptr, &progress, &results), EFI_SUCCESS);
    ASSERT_EQ(ConfigToCachedBlock(store_.data(), store_.size(), results), EFI_SUCCESS);
    BS()->FreePool(results);
    Install(gSetupInterfaceProtocolGuid, &gInterface);
    Install(gEfiFormBrowser2ProtocolGuid, &gBrowser);
  }
  void Install(const EFI_GUID &guid, void *interface) {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface), EFI_SUCCESS);
  }

  // The volumes the driver keeps: level and members of each slot in use.
  std::vector<std::pair<UINT8, UINT8>> DriverVolumes() {
    const Bytes kept = Stored(u"RaidVolumes", kRaidVariablesGuid);
    std::vector<std::pair<UINT8, UINT8>> volumes;
    for (size_t at = 0; at + sizeof(KeptVolume) <= kept.size(); at += sizeof(KeptVolume))
      if (kept[at] != 0) volumes.emplace_back(kept[at], kept[at + 1]);
    return volumes;
  }

  // What the wizard does after the two confirmations: the disks listed,
  // then the create on them.
  RaidCreateResult ConfirmAndCreate(RaidType type, UINT8 *listed, UINT8 *slot) {
    *listed = DisksForRaidType(type);
    return CreateRaidVolume(type, *listed, slot);
  }

  std::array<UINT8, rc::kStoreSize> store_ = {};
};

struct TypeCase {
  const char *Name;
  RaidPortMode Mode;
  RaidType Type;
  UINT8 Disks;  // the disks listed and built on
  UINT8 Level;
};

class RaidCreateEachType : public RaidCreate, public ::testing::WithParamInterface<TypeCase> {};

// Ports 0, 2, 3, 4 and 5 hold SATA disks, port 1 a PCIe one.
TEST_P(RaidCreateEachType, BuildsOnExactlyTheListedDisks) {
  const TypeCase &c = GetParam();
  StartDriver({Sata, Pcie, Sata, Sata, Sata, Sata});
  gRaidDisks.PortMode = c.Mode;
  store_[rc::offset::kRaidLevel] = kUntouched;
  for (UINTN port = 0; port < rc::kPorts; ++port) store_[rc::offset::kDiskSelected + port] = kUntouched;

  UINT8 listed = 0, slot = 0xFF;
  ASSERT_EQ(ConfirmAndCreate(c.Type, &listed, &slot), RaidCreateResult::Created);
  EXPECT_EQ(listed, c.Disks);
  EXPECT_EQ(slot, 0);
  const std::vector<std::pair<UINT8, UINT8>> volumes = {{c.Level, c.Disks}};
  EXPECT_EQ(DriverVolumes(), volumes);
  // Only the members' bytes are written; RAID 0 leaves the level byte.
  for (UINTN port = 0; port < rc::kPorts; ++port)
    EXPECT_EQ(store_[rc::offset::kDiskSelected + port], (c.Disks & 1u << port) ? rc::kDiskChosen : kUntouched)
        << "port " << port;
  EXPECT_EQ(store_[rc::offset::kRaidLevel], c.Type == RaidType::Raid0 ? kUntouched : c.Level);
  EXPECT_EQ(store_[rc::offset::kVolumes], 1);
  EXPECT_EQ(gWritesOutsideCallbacks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, RaidCreateEachType,
    ::testing::Values(TypeCase{"Raid0AllSata", RaidPortMode::Sata, RaidType::Raid0, 0b111101, 1},
                      TypeCase{"Raid1FirstTwoSata", RaidPortMode::Sata, RaidType::Raid1, 0b000101, 2},
                      TypeCase{"Raid5FirstThreeSata", RaidPortMode::Sata, RaidType::Raid5, 0b001101, 4},
                      TypeCase{"Raid10FirstFourSata", RaidPortMode::Sata, RaidType::Raid10, 0b011101, 8}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(RaidCreate, ADriverRefusalIsAFailure) {
  // Port 2's disk fails to take the volume's metadata.
  StartDriver({Sata, Pcie, FailingSata, Sata, None, None});
  gRaidDisks.PortMode = RaidPortMode::Sata;
  UINT8 listed = 0, slot = 0xFF;
  EXPECT_EQ(ConfirmAndCreate(RaidType::Raid1, &listed, &slot), RaidCreateResult::Refused);
  EXPECT_EQ(listed, 0b101);
  EXPECT_EQ(slot, 0xFF);
  EXPECT_TRUE(DriverVolumes().empty());
  EXPECT_EQ(store_[rc::offset::kVolumes], 0);
  // One PCIe disk is no RAID 0 either.
  gRaidDisks.PortMode = RaidPortMode::Pcie;
  EXPECT_EQ(ConfirmAndCreate(RaidType::Raid0, &listed, &slot), RaidCreateResult::Refused);
  EXPECT_EQ(listed, 0b10);
  EXPECT_TRUE(DriverVolumes().empty());
}

TEST_F(RaidCreate, AConfirmedDiskThatCannotJoinStopsTheCreate) {
  StartDriver({Sata, Sata, Sata, Sata, None, None});
  gRaidDisks.PortMode = RaidPortMode::Sata;
  UINT8 listed = 0, slot = 0xFF;
  ASSERT_EQ(ConfirmAndCreate(RaidType::Raid1, &listed, &slot), RaidCreateResult::Created);
  // The list is made of present disks, members of a volume among them.
  EXPECT_EQ(DisksForRaidType(RaidType::Raid1), 0b11);
  EXPECT_EQ(CreateRaidVolume(RaidType::Raid1, 0b1010, &slot), RaidCreateResult::DiskCannotJoin);
  const std::vector<std::pair<UINT8, UINT8>> volumes = {{2, 0b11}};
  EXPECT_EQ(DriverVolumes(), volumes);
  EXPECT_EQ(Machine().Hardware().DebugConsole().find("RAID create refused"), std::string::npos);
  // Free disks still make a second volume.
  EXPECT_EQ(CreateRaidVolume(RaidType::Raid1, 0b1100, &slot), RaidCreateResult::Created);
  EXPECT_EQ(slot, 1);
}

TEST_F(RaidCreate, WithoutTheDriverNothingIsListedOrCreated) {
  Install(gSetupInterfaceProtocolGuid, &gInterface);
  UINT8 slot = 0xFF;
  EXPECT_FALSE(RaidDriverFound());
  EXPECT_EQ(DisksForRaidType(RaidType::Raid0), 0);
  EXPECT_EQ(CreateRaidVolume(RaidType::Raid0, 0b11, &slot), RaidCreateResult::NoDriver);
}

TEST_F(RaidCreate, DisksAreDescribedForTheirPortModeOnly) {
  StartDriver({Sata, Pcie, None, None, None, None});
  gRaidDisks.PortMode = RaidPortMode::Pcie;
  EXPECT_FALSE(DescribeRaidDisk(0, false));
  PoolPtr<CHAR16> pcie = DescribeRaidDisk(1, false);
  ASSERT_TRUE(pcie);
  const std::u16string text(pcie.get());
  EXPECT_NE(text.find(u'\n'), std::u16string::npos);
  EXPECT_EQ(text.substr(text.size() - 6), u", PCIe");
  EXPECT_TRUE(gRaidDisks.IsSata[0]);
  EXPECT_FALSE(gRaidDisks.IsSata[1]);
  EXPECT_EQ(CountMatchingDisks(), 1u);
}

// A driver whose texts run past the wizard's buffers: each description is
// cut to kRaidTextBytes, its terminator included.
EFI_STATUS EFIAPI AcceptEverything(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, EFI_BROWSER_ACTION, EFI_QUESTION_ID, UINT8,
                                   EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
  return EFI_SUCCESS;
}
EFI_HII_CONFIG_ACCESS_PROTOCOL gStandIn = {nullptr, nullptr, AcceptEverything};

#pragma pack(push, 1)
struct StandInPath {
  EFI_DEVICE_PATH_PROTOCOL Vendor;
  EFI_GUID Guid;
  EFI_DEVICE_PATH_PROTOCOL End;
};
#pragma pack(pop)
StandInPath gStandInPath = {{HARDWARE_DEVICE_PATH, 4, {20, 0}},
                            rc::kDevicePathGuid,
                            {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}}};

TEST_F(RaidCreate, ADriversLongTextsAreCutToTheBuffer) {
  const std::u16string longText(600, u'M');
  std::vector<UINT8> list = hii_packages::SmallList({{"en-US",
                                                      {{rc::text::kDiskModel, longText},
                                                       {rc::text::kDiskSerial, u"S1"},
                                                       {rc::text::kDiskSize, u"1GB"},
                                                       {rc::text::kDiskInterface, u"SATA"},
                                                       {rc::text::kVolumeName, longText}}}});
  std::memcpy(list.data(), &rc::kStoreGuid, sizeof(EFI_GUID));
  ASSERT_NE(hii_packages::Register(BS(), list), nullptr);
  ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallMultipleProtocolInterfaces(&handle, &gEfiDevicePathProtocolGuid, &gStandInPath,
                                                    &gEfiHiiConfigAccessProtocolGuid, &gStandIn, nullptr),
            EFI_SUCCESS);
  Install(gSetupInterfaceProtocolGuid, &gInterface);
  store_[rc::offset::kPresentDisks] = 1;
  gRaidDisks.PortMode = RaidPortMode::Sata;

  const UINTN room = kRaidTextBytes / sizeof(CHAR16) - 1;
  PoolPtr<CHAR16> disk = DescribeRaidDisk(0, false);
  ASSERT_TRUE(disk);
  EXPECT_EQ(std::u16string(disk.get()), std::u16string(room, u'M'));
  PoolPtr<CHAR16> volume = DescribeRaidVolume(0, true);
  ASSERT_TRUE(volume);
  const std::u16string summary(volume.get());
  EXPECT_EQ(summary.size(), room);
  EXPECT_EQ(summary.substr(0, 8), u"Volume: ");
}

TEST(RaidChoices, ATypeTheStepDoesNotOfferBecomesItsFirst) {
  struct Case {
    RaidFunction Function;
    RaidType Chosen;
    UINTN Disks;
    RaidType Made;
  } cases[] = {
      {RaidFunction::EasyBackup, RaidType::Raid0, 4, RaidType::Raid1},  // nothing chosen yet
      {RaidFunction::EasyBackup, RaidType::Raid10, 4, RaidType::Raid10},
      {RaidFunction::EasyBackup, RaidType::Raid10, 3, RaidType::Raid1},  // greyed
      {RaidFunction::EasyBackup, RaidType::Raid5, 5, RaidType::Raid1},   // the other step's
      {RaidFunction::SuperSpeed, RaidType::Raid1, 5, RaidType::Raid0},
      {RaidFunction::SuperSpeed, RaidType::Raid5, 3, RaidType::Raid5},
      {RaidFunction::SuperSpeed, RaidType::Raid5, 2, RaidType::Raid0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(OfferedRaidType(c.Function, c.Chosen, c.Disks), c.Made)
        << static_cast<int>(c.Function) << " " << static_cast<int>(c.Chosen) << " " << c.Disks;
}

}  // namespace
