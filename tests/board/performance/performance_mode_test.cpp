// The performance mode and the two overclocking settings that carry it
// out, over cached variables served by a stand-in setup interface, and the
// mode the easy mode reads from them.
#include "board/performance/performance_mode.h"

#include "board/easy_mode/easy_mode_state.h"
#include "board/easy_mode/lumo_performance.h"
#include "board/performance/cached_setup_variables.h"
#include "engine/core/reset_request.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

// Byte offsets into the cached setup variable, whose 700 bytes cover both.
constexpr size_t kMode = 607;
constexpr size_t kFlag = 608;
// Byte offsets into the 64 bytes of the overclocking variable.
constexpr size_t kByte60 = 60;
constexpr size_t kByte54 = 54;

// The engine's side: two cached variables found by name and GUID.
struct CachedVariables {
  std::vector<UINT8> Setup = std::vector<UINT8>(700, 0);
  std::vector<UINT8> Overclock = std::vector<UINT8>(64, 0);
  bool SetupMissing = false;
};
CachedVariables *gCached = nullptr;

// Hands out the vector's own storage, not a copy, so what the code writes lands in the fixture and
// the tests read it there. The vectors must not be resized while such a pointer is in use.
EFI_STATUS EFIAPI FindVariableByName(const CHAR16 *name, const EFI_GUID *guid, UINT8 **buffer, UINT64 *size) {
  std::vector<UINT8> *found = nullptr;
  // Both the name and the GUID have to match. SetupMissing hides this variable alone; the
  // overclocking one can still be found.
  if (std::u16string_view(name) == kPlatformSetupName && *guid == kPlatformSetupGuid && !gCached->SetupMissing)
    found = &gCached->Setup;
  if (std::u16string_view(name) == kOverclockSettingsName && *guid == kOverclockSettingsGuid)
    found = &gCached->Overclock;
  // On failure buffer and size are left as they were.
  if (found == nullptr) return EFI_NOT_FOUND;
  *buffer = found->data();
  *size = found->size();
  return EFI_SUCCESS;
}

// Serves cached_ through a setup interface that is installed only when a test calls Install. Tests
// change and check the bytes directly, so the expected values do not depend on the code under
// test.
class PerformanceModeTest : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gCached = &cached_;
    // These globals outlive a fixture, while protocol_ is a member of one, so nothing may be
    // carried over from the test before.
    gSetupInterface = nullptr;
    gResetRequested = 0;
    protocol_.FindVariableByName = FindVariableByName;
  }
  void TearDown() override {
    // The handle is set only if Install ran. The protocol has to go while boot services are still
    // up, since its memory ends with the fixture.
    if (handle_ != nullptr)
      BS()->UninstallProtocolInterface(handle_, const_cast<EFI_GUID *>(&gSetupInterfaceProtocolGuid), &protocol_);
    UtilMachineTest::TearDown();
  }
  void Install() {
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle_, const_cast<EFI_GUID *>(&gSetupInterfaceProtocolGuid),
                                             EFI_NATIVE_INTERFACE, &protocol_),
              EFI_SUCCESS);
  }
  UINT8 Mode() const { return cached_.Setup[kMode]; }
  // The order is byte 60, then byte 54, as in the tables below.
  std::pair<UINT8, UINT8> Settings() const { return {cached_.Overclock[kByte60], cached_.Overclock[kByte54]}; }

  CachedVariables cached_;
  SetupInterfaceProtocol protocol_{};
  EFI_HANDLE handle_ = nullptr;
};

TEST_F(PerformanceModeTest, EachModeSetsItsTwoSettingsAndAsksForAReset) {
  Install();
  struct Case {
    UINT8 Mode;
    std::pair<UINT8, UINT8> Settings;  // bytes 60, 54
  };
  // Customized keeps what the previous mode set.
  const Case cases[] = {{0, {1, 0}}, {2, {0, 1}}, {3, {0, 1}}, {1, {0, 0}}};
  // The stored mode has to differ from each mode being set, or the call changes nothing. Starting
  // at 3, the order 0, 2, 3, 1 makes each step a real change, and 3 follows 2 to show that {0, 1}
  // is kept.
  cached_.Setup[kMode] = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.Mode));
    // Cleared for each case, or the request of the case before would satisfy the check.
    gResetRequested = 0;
    SetPerformanceMode(c.Mode);
    EXPECT_EQ(Mode(), c.Mode);
    EXPECT_EQ(Settings(), c.Settings);
    EXPECT_EQ(gResetRequested, 1);
  }
}

TEST_F(PerformanceModeTest, TheModeAlreadyStoredOrOnePastTheLastChangesNothing) {
  Install();
  cached_.Setup[kMode] = 2;
  // No mode sets byte 60 to 7, so finding it unchanged shows that nothing was written.
  cached_.Overclock[kByte60] = 7;
  // There are four modes, 0 to 3, so 4 is the first value out of range.
  for (UINT8 mode : {UINT8{2}, UINT8{4}}) {
    SetPerformanceMode(mode);
    EXPECT_EQ(Mode(), 2);
    EXPECT_EQ(cached_.Overclock[kByte60], 7) << "settings left alone";
    EXPECT_EQ(gResetRequested, 0);
  }
}

TEST_F(PerformanceModeTest, AHandEditAfterTheModeSetItShowsAsCustomized) {
  Install();
  cached_.Setup[kMode] = 1;
  SetPerformanceMode(2);
  CheckOcmrOverride();
  EXPECT_EQ(Mode(), 2) << "the settings are as the mode set them";
  // Mode 2 left {0, 1}, and this makes it {0, 0}. Those are the settings of mode 1, yet the result
  // is 3: an edit is never matched to another mode.
  cached_.Overclock[kByte54] = 0;  // by hand, on the advanced pages
  CheckOcmrOverride();
  EXPECT_EQ(Mode(), 3);
}

TEST_F(PerformanceModeTest, TheEasyModeReadsAHandEditAsCustomized) {
  Install();
  cached_.Setup[kMode] = 1;
  SetPerformanceMode(2);
  LoadLumoPerformanceMode();
  EXPECT_EQ(gEasyMode.Mode, 2);
  EXPECT_EQ(gEasyMode.ModeCount, 4);
  cached_.Overclock[kByte54] = 0;  // by hand, on the advanced pages
  // No CheckOcmrOverride is called here. Loading the mode finds the edit itself and stores 3 in
  // the variable as well.
  LoadLumoPerformanceMode();
  EXPECT_EQ(gEasyMode.Mode, 3) << "Customized, which its arrows never reach";
  EXPECT_EQ(Mode(), 3);
}

TEST_F(PerformanceModeTest, TheFirstCheckTakesTheSettingsAsSeenAndASnapshotForgivesADiscard) {
  Install();
  cached_.Setup[kMode] = 0;
  // Mode 0 itself would set {1, 0}. The first check still accepts 5 and 9, as there is nothing
  // earlier to compare them with.
  cached_.Overclock[kByte60] = 5;
  cached_.Overclock[kByte54] = 9;
  CheckOcmrOverride();
  EXPECT_EQ(Mode(), 0);
  // A discard brings other stored settings back; the page snapshots them.
  cached_.Overclock[kByte60] = 1;
  // Without this, byte 60 going from 5 to 1 would count as a hand edit. Afterwards {1, 9} is the
  // reference, so the later 3 in byte 54 is noticed.
  SnapshotOcmrSettings();
  CheckOcmrOverride();
  EXPECT_EQ(Mode(), 0);
  cached_.Overclock[kByte54] = 3;
  CheckOcmrOverride();
  EXPECT_EQ(Mode(), 3);
}

TEST_F(PerformanceModeTest, ReadsTheModeAndTheFlagFromTheCache) {
  Install();
  cached_.Setup[kMode] = 2;
  UINT8 mode = 0xEE;
  UINT8 count = 0xEE;
  EXPECT_EQ(GetPerformanceMode(&mode, &count), EFI_SUCCESS);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(IsSetupFlag608Clear());
  cached_.Setup[kFlag] = 1;
  EXPECT_FALSE(IsSetupFlag608Clear());
}

TEST_F(PerformanceModeTest, WithoutTheInterfaceOrTheVariableNothingChanges) {
  // 0xEE is no valid mode or count, so it shows whether a failed call wrote to its outputs.
  UINT8 mode = 0xEE;
  UINT8 count = 0xEE;
  EXPECT_EQ(GetPerformanceMode(&mode, &count), EFI_NOT_FOUND) << "no interface";
  EXPECT_EQ(mode, 0xEE);
  EXPECT_EQ(count, 0xEE);
  SetPerformanceMode(2);
  EXPECT_EQ(Mode(), 0);
  EXPECT_EQ(gResetRequested, 0);

  Install();
  // The overclocking variable can still be found, so setting mode 2 could write {0, 1} there. It
  // must stay {0, 0}.
  cached_.SetupMissing = true;
  EXPECT_EQ(GetPerformanceMode(&mode, &count), EFI_NOT_FOUND) << "no \"Setup\"";
  EXPECT_EQ(mode, 0xEE);
  SetPerformanceMode(2);
  CheckOcmrOverride();
  SnapshotOcmrSettings();
  EXPECT_EQ(Settings(), (std::pair<UINT8, UINT8>{0, 0}));
  EXPECT_EQ(gResetRequested, 0);
  // Byte 608 is zero here, but a flag that cannot be read does not count as clear.
  EXPECT_FALSE(IsSetupFlag608Clear());
}

}  // namespace
