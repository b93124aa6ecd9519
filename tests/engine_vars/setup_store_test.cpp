// The board's settings on a new variable store, read back by the engine:
// "Setup" when missing, the first-boot "Timeout", and defaults stores whose records the
// engine's defaults take over, or skips when they are damaged.
#include <algorithm>

#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/ensure_setup_variables.h"
#include "reference_board/setup_store/board_defaults.h"
#include "reference_board/setup_store/network_stack_state.h"
#include "reference_board/setup_store/setup_store.h"
#include "tests/engine_vars/vars_machine_test.h"

namespace {

constexpr UINT32 kSetupIndex = 0;
constexpr UINT32 kTimeoutIndex = 2;
constexpr size_t kSetupSize = 621;
// The one board default the fail-safe set changes: page transitions off.
constexpr size_t kPageTransitionsOff = 608;
// Ask before setup on a start-up error: on in both sets.
constexpr size_t kSetupOnErrorPrompt = 38;
// A byte that no setting of the board names.
constexpr size_t kUnnamedByte = 620;
const std::vector<UINT8> kThreeSeconds = {3, 0};

class SetupStoreTest : public VarsTest {
 protected:
  std::vector<UINT8> StoredDefaults(const char16_t *name) {
    const sim::StoredVariable *v = Machine().GetStore()->Find(name, board::kDefaultsStoreGuid);
    return v != nullptr ? v->Data : std::vector<UINT8>{};
  }
  void SetDefaults(const char16_t *name, std::vector<UINT8> data) {
    Machine().GetStore()->Set(name, board::kDefaultsStoreGuid, board::kSettingsAttributes, std::move(data));
  }
};

TEST_F(SetupStoreTest, ANewStoreGetsSetupTimeoutAndDefaultsThatTheEngineReads) {
  ASSERT_TRUE(Stored(kSetupIndex).empty());
  // The firmware's own start made a "Timeout" of 0 before the board ran.
  Store(kTimeoutIndex, {0, 0});
  ASSERT_EQ(board::PrepareSetupStore(), EFI_SUCCESS);

  const std::vector<UINT8> setup = Stored(kSetupIndex);
  ASSERT_EQ(setup.size(), kSetupSize);
  EXPECT_EQ(setup[kSetupOnErrorPrompt], 1);
  EXPECT_EQ(setup[kPageTransitionsOff], 0);
  EXPECT_EQ(Stored(kTimeoutIndex), kThreeSeconds);
  EXPECT_EQ(Machine().GetStore()->Find(u"Timeout", gEfiGlobalVariableGuid)->Attributes, 7u);

  ASSERT_EQ(LoadDefaultsTables(), EFI_SUCCESS);
  EXPECT_EQ(Entry(gStdDefaultsCache, kSetupIndex), setup);
  std::vector<UINT8> failSafe(kSetupSize);
  board::FillSetupDefaults(board::DefaultsKind::Manufacturing,
                           std::span<UINT8, kSetupSize>(failSafe.data(), kSetupSize));
  EXPECT_EQ(failSafe[kPageTransitionsOff], 1);
  EXPECT_EQ(Entry(gMfgDefaultsCache, kSetupIndex), failSafe);
  EXPECT_EQ(Entry(gStdDefaultsCache, kTimeoutIndex), kThreeSeconds);
  EXPECT_EQ(Entry(gMfgDefaultsCache, kTimeoutIndex), kThreeSeconds);
}

TEST_F(SetupStoreTest, ValuesAlreadyStoredStayAndTheDefaultsStillComeFromTheStores) {
  const std::vector<UINT8> own(kSetupSize, 0xA5);
  const std::vector<UINT8> tenSeconds = {10, 0};
  Store(kSetupIndex, own);
  Store(kTimeoutIndex, tenSeconds);
  // A store of an older firmware: replaced by this firmware's defaults.
  SetDefaults(u"StdDefaults", {'N', 'V', 'A', 'R', 0, 0});

  ASSERT_EQ(board::PrepareSetupStore(), EFI_SUCCESS);
  EXPECT_EQ(Stored(kSetupIndex), own);
  EXPECT_EQ(Stored(kTimeoutIndex), tenSeconds);
  EXPECT_NE(StoredDefaults(u"StdDefaults"), (std::vector<UINT8>{'N', 'V', 'A', 'R', 0, 0}));

  ASSERT_EQ(LoadDefaultsTables(), EFI_SUCCESS);
  const std::vector<UINT8> standard = Entry(gStdDefaultsCache, kSetupIndex);
  ASSERT_EQ(standard.size(), kSetupSize);
  EXPECT_EQ(standard[kSetupOnErrorPrompt], 1);
  EXPECT_EQ(standard[kUnnamedByte], 0);
  EXPECT_EQ(Entry(gMfgDefaultsCache, kSetupIndex)[kPageTransitionsOff], 1);
  EXPECT_EQ(Entry(gStdDefaultsCache, kTimeoutIndex), kThreeSeconds);
}

TEST_F(SetupStoreTest, TheEngineSkipsDamagedRecordsOfTheBoardsStore) {
  // The store holds "Setup" first, then "Timeout"; each case damages the
  // first record and says what the engine still takes from the store.
  struct Case {
    const char *What;
    size_t Offset;  // in the first record
    size_t Length;
    UINT8 Value;
    bool TimeoutFromStore;
  };
  const Case cases[] = {
      {"a data byte, caught by the checksum", 26 + 6 + 100, 1, 0x5A, true},
      {"the signature", 0, 1, 'X', true},
      {"the size, erased: the walk ends", 4, 2, 0xFF, false},
      {"the attributes, erased", 9, 1, 0xFF, true},
  };
  const std::vector<UINT8> own(kSetupSize, 0xA5);
  const std::vector<UINT8> tenSeconds = {10, 0};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    Store(kSetupIndex, own);
    Store(kTimeoutIndex, tenSeconds);
    ASSERT_EQ(board::PrepareSetupStore(), EFI_SUCCESS);
    for (const char16_t *name : {u"StdDefaults", u"MfgDefaults"}) {
      std::vector<UINT8> store = StoredDefaults(name);
      ASSERT_GT(store.size(), c.Offset + c.Length);
      std::fill_n(store.begin() + c.Offset, c.Length, c.Value);
      SetDefaults(name, store);
    }

    ASSERT_EQ(LoadDefaultsTables(), EFI_SUCCESS);
    EXPECT_EQ(Entry(gStdDefaultsCache, kSetupIndex), own);
    EXPECT_EQ(Entry(gMfgDefaultsCache, kSetupIndex), own);
    EXPECT_EQ(Entry(gStdDefaultsCache, kTimeoutIndex), c.TimeoutFromStore ? kThreeSeconds : tenSeconds);
  }
}

TEST_F(SetupStoreTest, EnsuringStartsMissingVariablesAtTheirDefaultsAndLengthensTheEngineVariable) {
  ASSERT_EQ(board::PrepareSetupStore(), EFI_SUCCESS);
  Machine().GetStore()->Remove(u"Setup", board::kSetupVariableGuid);
  const std::vector<UINT8> shortEngine(80, 0x11);
  Store(setup_index::kEngineSetup, shortEngine);

  ASSERT_EQ(EnsureSetupVariables(), EFI_SUCCESS);
  const std::vector<UINT8> standard = Entry(gStdDefaultsCache, kSetupIndex);
  ASSERT_EQ(standard.size(), kSetupSize);
  EXPECT_EQ(standard[kSetupOnErrorPrompt], 1);
  EXPECT_EQ(Entry(gVariableCache, kSetupIndex), standard);
  EXPECT_TRUE(Stored(kSetupIndex).empty());

  std::vector<UINT8> lengthened = shortEngine;
  lengthened.resize(81, 0);
  EXPECT_EQ(Stored(setup_index::kEngineSetup), lengthened);
  EXPECT_EQ(Entry(gVariableCache, setup_index::kEngineSetup), lengthened);
  EXPECT_EQ(Entry(gStdDefaultsCache, setup_index::kEngineSetup), lengthened);
  EXPECT_EQ(Entry(gMfgDefaultsCache, setup_index::kEngineSetup), lengthened);
  EXPECT_EQ(gNvramSnapshotCount, 0u);
}

// "NetworkStackVar" follows the Network Stack byte of "Setup" at every
// start; its reserved bytes and attributes stay once it exists.
TEST_F(SetupStoreTest, TheNetworkStackRecordFollowsTheSetting) {
  struct Case {
    const char *what;
    UINT8 setting;              // "Setup" byte 600
    std::vector<UINT8> before;  // empty: no record
    UINT32 attributesBefore;
    std::vector<UINT8> after;
    UINT32 attributesAfter;
  };
  const std::vector<UINT8> zeros(8, 0);
  const Case cases[] = {
      {"new, stack off", 0, {}, 0, zeros, board::kSettingsAttributes},
      {"new, stack on as the updater sets it", 6, {}, 0, {1, 0, 0, 0, 0, 0, 0, 0}, board::kSettingsAttributes},
      {"switched on", 6, {0, 9, 9, 9, 9, 9, 9, 9}, 3, {1, 9, 9, 9, 9, 9, 9, 9}, 3},
      {"switched off", 0, {1, 9, 9, 9, 9, 9, 9, 9}, 3, {0, 9, 9, 9, 9, 9, 9, 9}, 3},
      {"in line already", 1, {1, 2, 3, 4, 5, 6, 7, 8}, 3, {1, 2, 3, 4, 5, 6, 7, 8}, 3},
      {"too short", 1, {0, 9}, 3, {1, 0, 0, 0, 0, 0, 0, 0}, board::kSettingsAttributes},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Machine().GetStore()->Remove(board::kNetworkStackVarName, board::kNetworkStackVarGuid);
    std::vector<UINT8> setup(kSetupSize, 0);
    setup[board::kNetworkStackSetupOffset] = c.setting;
    Store(kSetupIndex, setup);
    if (!c.before.empty())
      Machine().GetStore()->Set(board::kNetworkStackVarName, board::kNetworkStackVarGuid, c.attributesBefore, c.before);
    ASSERT_EQ(board::SyncNetworkStackVar(), EFI_SUCCESS);
    const sim::StoredVariable *stored =
        Machine().GetStore()->Find(board::kNetworkStackVarName, board::kNetworkStackVarGuid);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Data, c.after);
    EXPECT_EQ(stored->Attributes, c.attributesAfter);
  }
}

}  // namespace
