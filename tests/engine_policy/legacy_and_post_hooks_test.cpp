// The platform hooks around booting: the boot tables copied for a legacy
// boot and wiped again, the start-image notifications, the board's key
// check, the setup request left in a HOB, and the second POST timer.
#include <cstring>

#include "engine/core/boot/handshake.h"
#include "engine/core/hook_defaults/legacy_region.h"
#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/hook_defaults/post_key_policy.h"
#include "engine/core/hook_defaults/start_image_notify.h"
#include "engine/core/hook_table.h"
#include "engine/core/util/platform_tables.h"
#include "platform/uefi/protocols/board_policy.h"
#include "tests/engine_policy/policy_test.h"

namespace {

constexpr EFI_GUID kAcpi20TableGuid = {0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};
constexpr EFI_GUID kAcpi10TableGuid = {0xEB9D2D30, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kSmbiosTableGuid = {0xEB9D2D31, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

// The legacy region as the host simulates it: 128 KiB of memory that the
// stand-in protocol fills from its bottom, 16-byte aligned.
struct StandInLegacyRegion {
  // The protocol calls a plain function pointer that carries no object, which is why the region's
  // memory and records are static.
  LEGACY_REGION_COPY_PROTOCOL Protocol{Copy};
  static inline std::vector<UINT8> Memory;
  static inline std::vector<std::vector<UINT8>> Copies;
  static inline UINTN Used = 0;
  static EFI_STATUS EFIAPI Copy(const void *data, UINTN alignment, UINTN size, UINT64 *address) {
    // Rounds the next free offset up to the alignment: after a 36-byte copy, (36 + 15) / 16 * 16
    // gives 48.
    Used = (Used + alignment - 1) / alignment * alignment;
    if (Used + size > Memory.size()) return EFI_OUT_OF_RESOURCES;
    std::memcpy(Memory.data() + Used, data, size);
    *address = reinterpret_cast<UINTN>(Memory.data() + Used);
    Used += size;
    const auto *bytes = static_cast<const UINT8 *>(data);
    // A separate record of the bytes in call order, which stays intact when the region itself is
    // wiped.
    Copies.emplace_back(bytes, bytes + size);
    return EFI_SUCCESS;
  }
};

// Consecutive byte values from a chosen start, so that each table is recognisable and a shifted or
// shortened copy would not compare equal.
std::vector<UINT8> Filled(size_t size, UINT8 first) {
  std::vector<UINT8> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<UINT8>(first + i);
  return bytes;
}

class LegacyRegion : public PolicyTest {
 protected:
  void SetUp() override {
    PolicyTest::SetUp();
    // The filler is not zero, so wiped bytes can be told from bytes never written.
    StandInLegacyRegion::Memory.assign(0x20000, 0xEE);
    StandInLegacyRegion::Copies.clear();
    StandInLegacyRegion::Used = 0;
    // An address remembered from an earlier test would point into the region's former contents,
    // and the wipe acts on that address.
    gLegacyRegionCopy = {};
  }
  // UEFI configuration tables hold the pointer, not a copy, so the vector must outlive every use
  // of the table.
  void Table(const EFI_GUID &guid, std::vector<UINT8> &table) {
    ASSERT_EQ(BS()->InstallConfigurationTable(&guid, table.data()), EFI_SUCCESS);
  }
  void SetupCsmMode(UINT8 mode) {
    // All other setup bytes are zero; only the CSM mode differs between the tests.
    std::vector<UINT8> setup(621, 0);
    setup[setup_byte::CsmMode] = mode;
    Put(kSetupVariableName, kSetupVariableGuid, setup);
  }
  // MSRs of a processor that has them; each write is recorded.
  void AddMsrs() {
    // Each register starts at its own value, 0x1000 plus its index (0x26E holds 0x126E), so a
    // value restored to the wrong register would show. The callback captures the fixture and keeps
    // both the order of writes and the last value.
    for (UINT32 index : {0xC0010010u, 0x26Eu, 0x26Fu, 0x26Cu, 0x26Du})
      Machine().Hardware().AddMsr(index, 0x1000 + index, [this, index](UINT64 value) {
        msrWrites_.push_back({index, value});
        values_[index] = value;
      });
  }

  StandInLegacyRegion region_;
  std::vector<UINT8> rsdp20_ = Filled(36, 0x20);
  std::vector<UINT8> rsdp10_ = Filled(20, 0x40);
  std::vector<UINT8> smbios_ = Filled(31, 0x60);
  std::vector<std::pair<UINT32, UINT64>> msrWrites_;
  std::map<UINT32, UINT64> values_;
};

TEST_F(LegacyRegion, BootTablesAndMarkerAreCopiedBeforeStartImage) {
  Table(kAcpi20TableGuid, rsdp20_);
  Table(kSmbiosTableGuid, smbios_);
  Install(gLegacyRegionCopyProtocolGuid, &region_.Protocol);
  CopyBootTablesToLegacyRegion();
  ASSERT_EQ(StandInLegacyRegion::Copies.size(), 3u);
  EXPECT_EQ(StandInLegacyRegion::Copies[0], rsdp20_);
  // The marker is copied with its terminating zero, five bytes in all, between the RSDP and the
  // SMBIOS table.
  EXPECT_EQ(StandInLegacyRegion::Copies[1], (std::vector<UINT8>{'I', 'F', 'E', '$', 0}));
  EXPECT_EQ(StandInLegacyRegion::Copies[2], smbios_);
  // The region is filled from offset 0, so the first copy, the RSDP, lies at its very start.
  EXPECT_EQ(gLegacyRegionCopy.RsdpAddress, reinterpret_cast<UINTN>(StandInLegacyRegion::Memory.data()));
  EXPECT_EQ(gLegacyRegionCopy.RsdpSize, 36u);
}

TEST_F(LegacyRegion, OlderRsdpServesWhenThereIsNoAcpi20One) {
  // The copy takes 36 bytes for the older table too, so the 20 bytes of data are padded with zeros
  // to give it that much to read.
  std::vector<UINT8> rsdp(36, 0);
  std::copy(rsdp10_.begin(), rsdp10_.end(), rsdp.begin());
  Table(kAcpi10TableGuid, rsdp);
  Install(gLegacyRegionCopyProtocolGuid, &region_.Protocol);
  CopyBootTablesToLegacyRegion();
  ASSERT_EQ(StandInLegacyRegion::Copies.size(), 2u);  // no SMBIOS table
  EXPECT_EQ(StandInLegacyRegion::Copies[0], rsdp);
}

// Each call removes the previous obstacle, so one reason at a time stops the copy. By the third
// call table and region are both present, and only the flag holds it back.
TEST_F(LegacyRegion, NothingIsCopiedWithoutTablesRegionOrOnceTheBoardSaidSo) {
  CopyBootTablesToLegacyRegion();  // no RSDP
  Table(kAcpi20TableGuid, rsdp20_);
  CopyBootTablesToLegacyRegion();  // no region
  Install(gLegacyRegionCopyProtocolGuid, &region_.Protocol);
  Put(kLegacyCopyExitFlagName, gLegacyRegionCopyProtocolGuid, {1});
  CopyBootTablesToLegacyRegion();
  EXPECT_TRUE(StandInLegacyRegion::Copies.empty());
  EXPECT_EQ(gLegacyRegionCopy.RsdpAddress, 0u);
}

TEST_F(LegacyRegion, LegacyBootWithCsmOnWipesTheRsdpCopyWithTheMtrrsOpened) {
  Table(kAcpi20TableGuid, rsdp20_);
  Install(gLegacyRegionCopyProtocolGuid, &region_.Protocol);
  CopyBootTablesToLegacyRegion();
  // Registered only after the copy, so copying the tables must work without these registers.
  AddMsrs();
  SetupCsmMode(static_cast<UINT8>(CsmMode::Enabled));
  ClearLegacyRegionBeforeLegacyBoot();

  EXPECT_EQ(std::vector<UINT8>(StandInLegacyRegion::Memory.begin(), StandInLegacyRegion::Memory.begin() + 36),
            std::vector<UINT8>(36, 0));
  // The marker begins at 48, the end of the 36-byte RSDP rounded up to 16, just outside the wiped
  // range.
  EXPECT_EQ(StandInLegacyRegion::Memory[48], 'I');  // the marker stays
  // Every fixed-range MTRR was write-back while open and is restored.
  for (UINT32 index : {0x26Eu, 0x26Fu, 0x26Cu, 0x26Du}) {
    SCOPED_TRACE(index);
    EXPECT_NE(std::find(msrWrites_.begin(), msrWrites_.end(), std::pair{index, UINT64{0x1818181818181818}}),
              msrWrites_.end());
    EXPECT_EQ(values_[index], 0x1000 + index);
  }
  ASSERT_FALSE(msrWrites_.empty());
  // This register is changed before any range is opened and restored after the last one is closed:
  // 0xC0011010 becomes 0xC00D1010 and then returns.
  EXPECT_EQ(msrWrites_.front(), (std::pair{0xC0010010u, UINT64{0x1000 + 0xC0010010} | 0xC0000}));
  EXPECT_EQ(msrWrites_.back(), (std::pair{0xC0010010u, UINT64{0x1000 + 0xC0010010}}));
}

TEST_F(LegacyRegion, CsmOffOrNoCopyTouchesNeitherMemoryNorRegisters) {
  // No MSRs are registered: an access would be a firmware violation.
  SetupCsmMode(static_cast<UINT8>(CsmMode::Enabled));
  // CSM is on here but nothing has been copied; the second call has a copy but CSM off. Either
  // condition alone must stop the wipe.
  ClearLegacyRegionBeforeLegacyBoot();
  Table(kAcpi20TableGuid, rsdp20_);
  Install(gLegacyRegionCopyProtocolGuid, &region_.Protocol);
  CopyBootTablesToLegacyRegion();
  SetupCsmMode(static_cast<UINT8>(CsmMode::Disabled));
  ClearLegacyRegionBeforeLegacyBoot();
  EXPECT_EQ(StandInLegacyRegion::Memory[0], rsdp20_[0]);
}

struct Counters {
  static inline int Before = 0, After = 0, BoardKeys = 0;
  // Starts at 99 so that the zero expected later can only come from a call.
  static inline UINTN BoardArgument = 99;
  static void EFIAPI OnBefore() { ++Before; }
  static void EFIAPI OnAfter() { ++After; }
  static EFI_STATUS EFIAPI OnKeys(UINTN argument) {
    ++BoardKeys;
    BoardArgument = argument;
    return EFI_SUCCESS;
  }
};

class PlatformHooks : public PolicyTest {
 protected:
  void SetUp() override {
    PolicyTest::SetUp();
    Counters::Before = Counters::After = Counters::BoardKeys = 0;
    // The flag is global, so it is cleared before and after each test to keep a request from
    // leaking into the next one.
    gEnterSetup = 0;
  }
  void TearDown() override {
    gEnterSetup = 0;
    PolicyTest::TearDown();
  }
  START_IMAGE_NOTIFY_PROTOCOL notify_{Counters::OnBefore, Counters::OnAfter};
  BOARD_KEY_PROTOCOL keys_{Counters::OnKeys};
};

TEST_F(PlatformHooks, StartImageHooksTellTheBoardOnceEach) {
  HookBeforeStartImage();
  HookAfterStartImage();  // no protocol yet: nothing to tell
  Install(gStartImageNotifyProtocolGuid, &notify_);
  HookBeforeStartImage();
  EXPECT_EQ(Counters::Before, 1);
  // Telling the board before the start must not also trigger the notification for after it.
  EXPECT_EQ(Counters::After, 0);
  HookAfterStartImage();
  EXPECT_EQ(Counters::After, 1);
}

TEST_F(PlatformHooks, BoardKeyCheckIsCalledWithZero) {
  CallBoardKeyProtocol(nullptr, nullptr);
  EXPECT_EQ(Counters::BoardKeys, 0);
  Install(gBoardKeyProtocolGuid, &keys_);
  CallBoardKeyProtocol(nullptr, nullptr);
  EXPECT_EQ(Counters::BoardKeys, 1);
  EXPECT_EQ(Counters::BoardArgument, 0u);
}

void AppendHob(std::vector<UINT8> &list, UINT16 type, const EFI_GUID *guid, std::vector<UINT8> data) {
  // The length covers header, optional GUID and data, and is what a reader steps by to reach the
  // next HOB. Eight bytes of data under a GUID give 8 + 16 + 8 = 32.
  const size_t length = sizeof(EFI_HOB_GENERIC_HEADER) + (guid ? sizeof(EFI_GUID) : 0) + data.size();
  const EFI_HOB_GENERIC_HEADER header{type, static_cast<UINT16>(length), 0};
  const auto *h = reinterpret_cast<const UINT8 *>(&header);
  list.insert(list.end(), h, h + sizeof(header));
  if (guid) {
    const auto *g = reinterpret_cast<const UINT8 *>(guid);
    list.insert(list.end(), g, g + sizeof(EFI_GUID));
  }
  list.insert(list.end(), data.begin(), data.end());
}

TEST_F(PlatformHooks, HobFromTheEarlierPhaseAsksForSetup) {
  const EFI_GUID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  struct Case {
    const char *What;
    UINT8 Request;
    bool WithHob;
    UINT8 EnterSetup;
  };
  for (const Case &c :
       {Case{"request set", 1, true, 1}, Case{"request clear", 0, true, 0}, Case{"no such HOB", 1, false, 0}}) {
    SCOPED_TRACE(c.What);
    gEnterSetup = 0;
    std::vector<UINT8> hobs;
    AppendHob(hobs, EFI_HOB_TYPE_HANDOFF, nullptr, std::vector<UINT8>(48, 0));
    // This foreign HOB also begins with 1, so a search that ignored the GUID would ask for setup
    // in the cases that expect none.
    AppendHob(hobs, EFI_HOB_TYPE_GUID_EXTENSION, &other, {1, 0, 0, 0, 0, 0, 0, 0});
    if (c.WithHob) AppendHob(hobs, EFI_HOB_TYPE_GUID_EXTENSION, &kEnterSetupHobGuid, {c.Request, 0, 0, 0, 0, 0, 0, 0});
    AppendHob(hobs, EFI_HOB_TYPE_END_OF_HOB_LIST, nullptr, {0, 0, 0, 0});
    ASSERT_EQ(BS()->InstallConfigurationTable(&gEfiHobListGuid, hobs.data()), EFI_SUCCESS);
    CheckHobEnterSetupRequest(nullptr, nullptr);
    EXPECT_EQ(gEnterSetup, c.EnterSetup);
    // Installing null removes the table. That must happen while the list is still alive, since it
    // is freed at the end of this pass.
    ASSERT_EQ(BS()->InstallConfigurationTable(&gEfiHobListGuid, nullptr), EFI_SUCCESS);
  }
  CheckHobEnterSetupRequest(nullptr, nullptr);  // no HOB list at all
  EXPECT_EQ(gEnterSetup, 0);
}

TEST_F(PlatformHooks, SecondPostTimerIsStoppedAndClosedWhenArmed) {
  StopPostTimer();  // empty slot
  // Counted before the timer exists, so an equal count at the end shows the event was closed and
  // not merely cancelled.
  const size_t before = Machine().OpenEvents();
  ASSERT_EQ(BS()->CreateEvent(EVT_TIMER, TPL_CALLBACK, nullptr, nullptr, &gSecondPostTimerEvent), EFI_SUCCESS);
  // UEFI timers count in units of 100 ns, so this period is half a second.
  ASSERT_EQ(BS()->SetTimer(gSecondPostTimerEvent, TimerPeriodic, 5'000'000), EFI_SUCCESS);
  StopPostTimer();
  EXPECT_EQ(gSecondPostTimerEvent, nullptr);
  EXPECT_EQ(Machine().OpenEvents(), before);
}

}  // namespace
