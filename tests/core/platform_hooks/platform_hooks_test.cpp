// The platform's hooks: the reset that two processor generations need when
// setup changed their watched bytes of "AmdSetup", a reset another module
// left pending, and the further devices of a legacy group after a legacy
// boot returned.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/platform_hooks/pending_reset.h"
#include "engine/core/platform_hooks/platform_setup_watch.h"
#include "engine/core/platform_hooks/remaining_legacy_devices.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "platform/services.h"
#include "tests/engine_boot/boot_machine.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
// The package type sits in the top four bits of EBX, so type 2 is 0x20000000. A case below passes
// 1 << 28 instead to show that another package is left alone.
constexpr UINT32 kPackageType2 = 2u << 28;
// Used for the Attributes of both table records and for the stored variables, so that the table
// and the storage agree.
constexpr UINT32 kStored = 7;

// Watched and Enabled are byte offsets into the value of "AmdSetup", and Size is that value's full
// length. The offsets hold for one generation only, so a check must not use them on the other.
struct Generation {
  const char *Name;
  UINT32 Signature;  // CPUID 0x80000001 EAX, with stepping bits that the match ignores
  UINTN Size;
  UINTN Watched;
  UINTN Enabled;
};
// Both signatures decode to family 0x17 and differ in the model: 0x08 here, 0x11 for generation B.
// A match on the family alone would mix up the two layouts.
constexpr Generation kA = {"generation A", 0x00800F82, 1458, 149, 150};
constexpr Generation kB = {"generation B", 0x00810F10, 1414, 143, 144};

// A variable table of two records, the platform's "AmdSetup" last, and
// its value in storage and in the cache as setup has loaded it.
class PlatformSetupWatch : public UtilMachineTest {
 protected:
  // gVariableInfoTable points into table_, which dies with the fixture, so pointer and size are
  // reset here before a later test could read them.
  void TearDown() override {
    ForgetAmdSetupSnapshots();
    FreeVariableCache(gVariableCache);
    FreeNvramSnapshot();
    gVariableInfoTable = nullptr;
    gVariableInfoTableSize = 0;
    UtilMachineTest::TearDown();
  }
  // Brings the machine to the state after setup has loaded its variables: processor identity,
  // variable table, storage, then the cache. A test that calls it repeatedly has to drop the
  // snapshots and free the cache between calls.
  void Boot(UINT32 eax, UINT32 ebx, const Generation &layout) {
    Machine().Hardware().SetCpuid(kExtendedSignatureLeaf, 0, {eax, ebx, 0, 0});
    VariableInfo records[2] = {};
    records[0].VendorGuid = kOtherGuid;
    std::memcpy(records[0].Name, u"Setup", sizeof(u"Setup"));
    records[1].VendorGuid = kAmdSetupGuid;
    std::memcpy(records[1].Name, kAmdSetupName, sizeof(kAmdSetupName));
    for (VariableInfo &record : records) {
      record.Attributes = kStored;
      record.Flags = variable_flags::kEfiVariable;
    }
    records[1].Size = static_cast<UINT16>(layout.Size);
    // A record count followed by one byte offset per record. The three UINT32 take 12 bytes, so
    // the first record starts at 12 and the second one VariableInfo later.
    const UINT32 header[3] = {2, 12, 12 + sizeof(VariableInfo)};
    table_.assign(reinterpret_cast<const UINT8 *>(header), reinterpret_cast<const UINT8 *>(header) + sizeof(header));
    table_.insert(table_.end(), reinterpret_cast<const UINT8 *>(records),
                  reinterpret_cast<const UINT8 *>(records) + sizeof(records));
    // The address is taken after the last insert, because a growing vector may move its bytes.
    gVariableInfoTable = table_.data();
    gVariableInfoTableSize = table_.size();
    value_.assign(layout.Size, 0);
    // The watched byte starts at 3 and the enabling byte at 0. Saving 3 to the former is therefore
    // no change, while saving 4 to it, or 1 to the latter, is one.
    value_[layout.Watched] = 3;
    Machine().GetStore()->Set(u"Setup", kOtherGuid, kStored, std::vector<UINT8>(8, 0));
    Machine().GetStore()->Set(kAmdSetupName, kAmdSetupGuid, kStored, value_);
    // Storage has to be filled before this call, as the cache takes its values from there. A
    // failed ASSERT leaves only Boot, not the calling test.
    ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  }
  // What a save in setup left in storage.
  void Save(UINTN offset, UINT8 value) {
    // Works on a copy of value_, so each save differs from the booted value in at most one byte.
    // The cache is not touched and still holds what setup loaded.
    std::vector<UINT8> saved = value_;
    saved[offset] = value;
    Machine().GetStore()->Set(kAmdSetupName, kAmdSetupGuid, kStored, saved);
  }
  // The simulated machine reports a reset by throwing, since a real one would not return. The
  // result is the requested type, or nullopt when the check came back normally.
  std::optional<EFI_RESET_TYPE> ExitReset(void (*check)()) {
    try {
      check();
    } catch (const sim::ResetRequest &request) {
      return request.Type;
    }
    return std::nullopt;
  }

  static constexpr EFI_GUID kOtherGuid = {0x5C1D3E7A, 0x2B4F, 0x4A61, {0x8D, 0x92, 0x1E, 0x6F, 0x30, 0xA4, 0xC5, 0x17}};
  std::vector<UINT8> table_;
  std::vector<UINT8> value_;
};

// Each case runs boot, snapshot, save and check in that order. The snapshot has to precede the
// save, or it would already hold the changed byte and there would be no difference to find.
TEST_F(PlatformSetupWatch, AChangedWatchedByteResetsThroughThePlatformOnItsGeneration) {
  struct Step {
    const Generation *Layout;
    void (*Snapshot)();
    void (*Check)();
  };
  const Step steps[] = {{&kA, SnapshotAmdSetupA, CheckAmdSetupResetA}, {&kB, SnapshotAmdSetupB, CheckAmdSetupResetB}};
  for (const Step &step : steps) {
    const Generation &g = *step.Layout;
    struct Case {
      const char *What;
      UINTN Offset;
      UINT8 Value;
      bool Resets;
    };
    // Built inside the loop because the offsets depend on the layout: 149, 150 and 151 for
    // generation A, 143, 144 and 145 for B. The enabling byte asks for a reset when it goes from 0
    // to 1, but not from 0 to 2.
    const Case cases[] = {
        {"watched byte changed", g.Watched, 4, true},
        {"switched on", g.Enabled, 1, true},
        {"switched to 2", g.Enabled, 2, false},
        {"watched byte kept", g.Watched, 3, false},
        {"another byte changed", g.Enabled + 1, 9, false},
    };
    for (const Case &c : cases) {
      Boot(g.Signature, kPackageType2, g);
      step.Snapshot();
      Save(c.Offset, c.Value);
      const std::optional<EFI_RESET_TYPE> reset = ExitReset(step.Check);
      EXPECT_EQ(reset.has_value(), c.Resets) << g.Name << ": " << c.What;
      if (reset) EXPECT_EQ(static_cast<UINT32>(*reset), kAmdSetupResetType) << g.Name << ": " << c.What;
      // TearDown runs once after the whole test, so each round cleans up for the next Boot itself.
      ForgetAmdSetupSnapshots();
      FreeVariableCache(gVariableCache);
      FreeNvramSnapshot();
    }
  }
}

TEST_F(PlatformSetupWatch, OtherProcessorsAndAMissingSnapshotDoNothing) {
  struct Case {
    const char *What;
    UINT32 Eax;
    UINT32 Ebx;
    bool Snapshot;
  };
  // Each row breaks one condition of generation A's check while the watched byte does change from
  // 3 to 4, so the broken condition alone keeps the reset away. The foreign family follows from
  // the signature: 0xF + 0xA = 0x19, against 0xF + 0x8 = 0x17 for generation A.
  const Case cases[] = {
      {"generation B's processor", kB.Signature, kPackageType2, true},
      {"another package type", kA.Signature, 1u << 28, true},
      {"another family", 0x00A20F10, kPackageType2, true},
      {"no snapshot taken", kA.Signature, kPackageType2, false},
  };
  for (const Case &c : cases) {
    Boot(c.Eax, c.Ebx, kA);
    if (c.Snapshot) SnapshotAmdSetupA();
    Save(kA.Watched, 4);
    EXPECT_FALSE(ExitReset(CheckAmdSetupResetA).has_value()) << c.What;
    ForgetAmdSetupSnapshots();
    FreeVariableCache(gVariableCache);
    FreeNvramSnapshot();
  }
}

class PendingReset : public UtilMachineTest {};

TEST_F(PendingReset, APendingResetIsClearedAndCarriedOutWithItsType) {
  HandlePendingReset();  // no module asks for one
  EXPECT_FALSE(Machine().ResetRequested());

  // Installed by address, so the handler sees later changes to Pending and its own clearing shows
  // up here. The object has to outlive the calls below.
  PendingResetRequest request{0, EfiResetWarm};
  // A null handle makes InstallProtocolInterface create a new one.
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &kPendingResetProtocolGuid, EFI_NATIVE_INTERFACE, &request),
            EFI_SUCCESS);
  HandlePendingReset();
  EXPECT_FALSE(Machine().ResetRequested()) << "nothing pending";

  request.Pending = 1;
  std::optional<EFI_RESET_TYPE> type;
  try {
    HandlePendingReset();
  } catch (const sim::ResetRequest &reset) {
    type = reset.Type;
  }
  ASSERT_TRUE(type.has_value());
  EXPECT_EQ(*type, EfiResetWarm);
  // The throw ends the handler at the reset, so the 0 read here was written ahead of it.
  EXPECT_EQ(request.Pending, 0) << "cleared before the reset";
}

using namespace boot_test;
using Problems = std::vector<std::string>;

// "BootCurrent" names either the legacy group of two hard disks (Boot0004)
// or a UEFI option (Boot0005).
Problems AfterLegacyBoot(UINT16 current, const std::vector<UINT16> &deviceTypes, size_t expectedBoots) {
  // Findings are collected and returned instead of checked with EXPECT, because the caller runs
  // this in a fresh process and compares the returned list.
  Problems problems;
  BootBoard board;
  constexpr UINT16 kHdd = 2;
  board.InstallLegacyBios(deviceTypes);
  board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, LoadOption(1, u"Hard disks", LegacyPath(kHdd)));
  board.AddBootOption(5);
  // One group is a four-byte type, a two-byte length and a two-byte index per device, low byte
  // first. The length counts itself: three disks give 2 + 2 * 3 = 8.
  std::vector<UINT8> group = {kHdd, 0, 0, 0};
  std::vector<UINT8> entries = {static_cast<UINT8>(2 + 2 * deviceTypes.size()), 0};
  for (size_t i = 0; i < deviceTypes.size(); ++i) {
    entries.push_back(static_cast<UINT8>(i));
    entries.push_back(0);
  }
  group.insert(group.end(), entries.begin(), entries.end());
  board.SetVariable(u"LegacyDevOrder", gLegacyDevOrderGuid, group);
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({4, 5}));
  board.Start();
  BuildBootOptionList();
  // Set once the list is built, as if this option had just been started and had returned.
  board.SetVariable(u"BootCurrent", gEfiGlobalVariableGuid, U16s({current}), EFI_VARIABLE_BOOTSERVICE_ACCESS);
  BootRemainingLegacyDevices();
  if (gLegacy->Boots.size() != expectedBoots)
    problems.push_back("legacy boots " + std::to_string(gLegacy->Boots.size()));
  // A BBS device path starts with type 0x05 and has the device type from byte 4 on. The size is
  // tested first, so a short path is reported and not read beyond its end.
  for (const std::vector<UINT8> &path : gLegacy->Boots)
    if (path.size() < 5 || path[0] != 0x05 || path[4] != kHdd) problems.push_back("not the group's path");
  return problems;
}

// The first device had its turn in the boot that returned, so three disks leave two boots and a
// single disk none. Boot0009 is never created, which covers a "BootCurrent" without a matching
// option.
TEST(RemainingLegacyDevices, TheGroupsFurtherDevicesBootByItsPath) {
  EXPECT_EQ(InFreshProcess([] { return AfterLegacyBoot(4, {2, 2, 2}, 2); }), Problems{});
  EXPECT_EQ(InFreshProcess([] { return AfterLegacyBoot(4, {2}, 0); }), Problems{}) << "one device: none further";
  EXPECT_EQ(InFreshProcess([] { return AfterLegacyBoot(5, {2, 2}, 0); }), Problems{}) << "a UEFI option";
  EXPECT_EQ(InFreshProcess([] { return AfterLegacyBoot(9, {2, 2}, 0); }), Problems{}) << "no such option";
}

}  // namespace
