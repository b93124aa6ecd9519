// The wizard's answers against the reference board's tuning module: the
// estimate borrows the cached "Setup" bytes and gives them back, no figure
// without the protocol, and the tuning is applied once for the answers,
// the untouched defaults included.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "board/performance/cached_setup_variables.h"
#include "board/tuning_wizard/tuning_answers.h"
#include "platform/uefi/protocols/setup_interface.h"
#include "tests/engine_util/util_machine_test.h"

EFI_STATUS EFIAPI TuningModuleEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

namespace {

// The record is looked up by name and GUID together, so a wrong byte here would make Applied()
// come back empty and the tests that expect no tuning would pass without checking it.
constexpr EFI_GUID kTuningRecordGuid = {0x5B1E0A62, 0x3F4C, 0x4D7A, {0x9E, 0x21, 0x6C, 0x8B, 0x0D, 0x4F, 0x7A, 0x13}};
constexpr UINTN kSetupSize = 621;

// FindVariableByName is a plain callback with no context argument, so it reaches the running
// fixture's bytes through this pointer, which SetUp sets and TearDown clears.
std::array<UINT8, kSetupSize> *gSetup = nullptr;

EFI_STATUS EFIAPI FindVariableByName(const CHAR16 *name, const EFI_GUID *guid, UINT8 **buffer, UINT64 *size) {
  if (std::u16string(name) != kPlatformSetupName || std::memcmp(guid, &kPlatformSetupGuid, sizeof(EFI_GUID)) != 0)
    return EFI_NOT_FOUND;
  *buffer = gSetup->data();
  *size = gSetup->size();
  // The caller holds the address of setup_ itself, not a copy, so whatever it writes through the
  // buffer shows in the tests' comparisons.
  return EFI_SUCCESS;
}
SetupInterfaceProtocol gInterface = {.FindVariableByName = FindVariableByName};

class TuningAnswersTest : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gSetup = &setup_;
    // Cleared so that a pointer kept from an earlier test can't stand in for a protocol this test
    // has not installed.
    gSetupInterface = nullptr;
    // The fill makes a stray write visible. The 7 and 9 that follow differ from the answers
    // checked below, which run from 0 to 2, so an answer byte that was left alone can be told from
    // one that was written.
    setup_.fill(0x5A);
    setup_[kTuningScenarioOffset] = 7;
    setup_[kTuningCoolerOffset] = 9;
  }
  void TearDown() override { gSetup = nullptr; }

  void InstallSetupInterface() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &gSetupInterfaceProtocolGuid, EFI_NATIVE_INTERFACE, &gInterface),
              EFI_SUCCESS);
  }
  void InstallTuning() { ASSERT_EQ(TuningModuleEntry(nullptr, ST()), EFI_SUCCESS); }
  std::vector<UINT8> Applied() { return Stored(u"TuningApplied", kTuningRecordGuid); }

  std::array<UINT8, kSetupSize> setup_ = {};
};

TEST_F(TuningAnswersTest, EstimateFollowsTheAnswersAndLeavesTheCachedBytes) {
  InstallSetupInterface();
  InstallTuning();
  // The copy covers all 621 bytes, so a borrowed answer byte that was not put back fails the
  // comparison, as does a change elsewhere.
  const auto before = setup_;
  const TuningEstimate modest = EstimateTuning({TuningScenario::DailyComputing, TuningCooler::Box});
  const TuningEstimate bold = EstimateTuning({TuningScenario::GamingMediaEditing, TuningCooler::Water});
  ASSERT_TRUE(modest.Known);
  ASSERT_TRUE(bold.Known);
  // A stronger cooler and a heavier use let the platform tune further;
  // an estimate that ignored the answers would give the same figures.
  EXPECT_GT(bold.ProcessorGain, modest.ProcessorGain);
  EXPECT_GT(bold.MemoryGain, modest.MemoryGain);
  EXPECT_EQ(setup_, before);
  // An estimate must not count as an application, so the module's record stays empty after two of
  // them.
  EXPECT_TRUE(Applied().empty());
}

TEST_F(TuningAnswersTest, NoFigureWithoutTheProtocolOrTheSetup) {
  EXPECT_FALSE(EstimateTuning({TuningScenario::GamingMediaEditing, TuningCooler::Water}).Known);
  InstallSetupInterface();
  // The setup bytes can be reached now, but InstallTuning has not run, so there is still nothing
  // to give a figure.
  EXPECT_FALSE(EstimateTuning({TuningScenario::GamingMediaEditing, TuningCooler::Water}).Known);
}

TEST_F(TuningAnswersTest, ApplyWritesTheAnswersAndTunesOnceForThem) {
  struct Case {
    TuningAnswers Answers;
    std::vector<UINT8> Record;
  } cases[] = {
      {{TuningScenario::GamingMediaEditing, TuningCooler::Tower}, {2, 1}},
      // Nothing chosen: the defaults are applied as they are.
      {{}, {0, 0}},
  };
  InstallSetupInterface();
  InstallTuning();
  std::vector<UINT8> expected;
  // The cases share one machine and their order matters, because the record grows: {2, 1} after
  // the first, {2, 1, 0, 0} after the second. Tuning twice for one answer would make it longer.
  for (const Case &c : cases) {
    EXPECT_EQ(ApplyTuning(c.Answers), TuningApplyResult::Applied);
    EXPECT_EQ(setup_[kTuningScenarioOffset], c.Record[0]);
    EXPECT_EQ(setup_[kTuningCoolerOffset], c.Record[1]);
    expected.insert(expected.end(), c.Record.begin(), c.Record.end());
    EXPECT_EQ(Applied(), expected);
  }
  EXPECT_EQ(setup_[0], 0x5A);
}

TEST_F(TuningAnswersTest, WithoutTheProtocolTheAnswersStayCachedAndNothingIsTuned) {
  EXPECT_EQ(ApplyTuning({TuningScenario::DailyComputing, TuningCooler::Water}), TuningApplyResult::NoSetup);
  // The bytes exist but can't be reached without the setup interface, so the fill-in value from
  // SetUp remains.
  EXPECT_EQ(setup_[kTuningScenarioOffset], 7);
  InstallSetupInterface();
  EXPECT_EQ(ApplyTuning({TuningScenario::DailyComputing, TuningCooler::Water}), TuningApplyResult::NoProtocol);
  // The answers are written even though the call reports NoProtocol: DailyComputing is stored as 1
  // and Water as 2.
  EXPECT_EQ(setup_[kTuningScenarioOffset], 1);
  EXPECT_EQ(setup_[kTuningCoolerOffset], 2);
  EXPECT_TRUE(Applied().empty());
}

}  // namespace
