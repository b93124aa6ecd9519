// The current cache: built from the variable table and storage, byte reads
// and writes, change tracking, the language index and control defaults of
// a formset that arrives during setup.
#include <cstring>

#include "engine/core/cached_values.h"
#include "engine/core/variable_growth.h"
#include "tests/engine_vars/vars_machine_test.h"

namespace {

using VariableCacheTest = VarsTest;

TEST_F(VariableCacheTest, CacheHoldsStoredVariablesByIndexAndFillsOnlyMissingOnes) {
  std::vector<UINT8> setup(621);
  for (size_t i = 0; i < setup.size(); ++i) setup[i] = static_cast<UINT8>(i * 7);
  Store(0, setup);
  Store(2, {3, 0});

  VariableCache fill;
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  EXPECT_EQ(gVariableCache.Count, kSetupVariableCount);
  EXPECT_EQ(Entry(gVariableCache, 0), setup);
  EXPECT_EQ(Entry(gVariableCache, 2), (std::vector<UINT8>{3, 0}));
  EXPECT_TRUE(Entry(gVariableCache, 24).empty());

  // A fill-from cache supplies what storage lacks and nothing else.
  ASSERT_EQ(InitVariableCache(fill, nullptr), EFI_SUCCESS);
  UINT8 loaded[2] = {1, 0};
  UINT8 timeout[2] = {9, 9};
  ASSERT_EQ(ReadWriteCachedValue(true, fill, 24, 0, 2, loaded), EFI_SUCCESS);
  ASSERT_EQ(ReadWriteCachedValue(true, fill, 2, 0, 2, timeout), EFI_SUCCESS);
  ASSERT_EQ(InitVariableCache(gVariableCache, &fill), EFI_SUCCESS);
  EXPECT_EQ(Entry(gVariableCache, 24), (std::vector<UINT8>{1, 0}));
  EXPECT_EQ(Entry(gVariableCache, 2), (std::vector<UINT8>{3, 0}));
  FreeVariableCache(fill);
}

TEST_F(VariableCacheTest, ByteReadsAndWritesGrowAndZeroFill) {
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  UINT8 two[2] = {0xAA, 0xBB};
  ASSERT_EQ(ReadWriteCachedValue(true, gVariableCache, 24, 10, 2, two), EFI_SUCCESS);
  std::vector<UINT8> expected(12, 0);
  expected[10] = 0xAA;
  expected[11] = 0xBB;
  EXPECT_EQ(Entry(gVariableCache, 24), expected);

  Store(2, {1, 2, 3, 4, 5, 6, 7, 8});
  RefreshCachedVariable(2);
  struct Case {
    UINT32 Offset;
    std::vector<UINT8> Expected;
  } cases[] = {{6, {7, 8, 0, 0}}, {8, {0, 0, 0, 0}}, {0, {1, 2, 3, 4}}};
  for (const Case &c : cases) {
    UINT8 out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ReadWriteCachedValue(false, gVariableCache, 2, c.Offset, 4, out), EFI_SUCCESS);
    EXPECT_EQ(std::vector<UINT8>(out, out + 4), c.Expected) << "offset " << c.Offset;
  }
  UINT8 out[1];
  EXPECT_EQ(ReadWriteCachedValue(false, gVariableCache, kSetupVariableCount, 0, 1, out), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ReadWriteCachedValue(false, gVariableCache, 2, 0, 0, out), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ReadWriteCachedValue(false, gVariableCache, 25, 0, 1, out), EFI_INVALID_PARAMETER);  // nowhere to load from
}

TEST_F(VariableCacheTest, ChangeTrackedVariablesRaiseTheHookOthersDoNot) {
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  struct Case {
    UINT32 Index;
    bool Tracked;
  } cases[] = {{0, true},   {2, true},   {16, true},  {21, true},  {23, true},  {4, false}, {9, false},
               {15, false}, {17, false}, {20, false}, {22, false}, {24, false}, {30, false}};
  for (const Case &c : cases) {
    gValueChangedRaised = 0;
    gValuesChanged = 0;
    const UINT8 value[2] = {5, 6};
    EXPECT_EQ(SetVariableValue(c.Index, 4, 2, value), EFI_SUCCESS) << c.Index;
    EXPECT_EQ(gValueChangedRaised, c.Tracked ? 1 : 0) << c.Index;
    EXPECT_EQ(gValuesChanged, c.Tracked ? 1 : 0) << c.Index;
    UINT8 back[2] = {};
    ASSERT_EQ(GetVariableValue(c.Index, 4, 2, back, FALSE), EFI_SUCCESS);
    EXPECT_EQ(back[0], 5);
    EXPECT_EQ(back[1], 6);
  }
  // The quiet form writes the same bytes without reporting them.
  gValueChangedRaised = 0;
  const UINT8 quiet[2] = {7, 7};
  EXPECT_EQ(SetVariableValueQuiet(2, 0, 2, quiet), EFI_SUCCESS);
  EXPECT_EQ(gValueChangedRaised, 0);
  EXPECT_EQ(Entry(gVariableCache, 2)[0], 7);
}

TEST_F(VariableCacheTest, LanguageIsAnIndexStoredAtOnceAndOutOfRangeIndicesAreRejected) {
  CHAR8 english[] = "en-US", french[] = "fr-FR", chinese[] = "zh-Hant";
  LanguageEntry languages[3];
  languages[0].Code = english;
  languages[1].Code = french;
  languages[2].Code = chinese;
  gLanguages = languages;
  gLanguageCount = 3;
  const std::vector<UINT8> frenchValue = {'f', 'r', '-', 'F', 'R', 0};
  Store(1, frenchValue);
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);

  UINT8 index[2] = {0xEE, 0xEE};
  ASSERT_EQ(GetVariableValue(1, 0, 2, index, FALSE), EFI_SUCCESS);
  EXPECT_EQ(index[0] | (index[1] << 8), 1);

  const UINT16 third = 2;
  EXPECT_EQ(SetVariableValue(1, 0, 2, &third), EFI_SUCCESS);
  EXPECT_EQ(Stored(1), (std::vector<UINT8>{'z', 'h', '-', 'H', 'a', 'n', 't', 0}));
  ASSERT_EQ(GetVariableValue(1, 0, 2, index, FALSE), EFI_SUCCESS);
  EXPECT_EQ(index[0] | (index[1] << 8), 2);

  for (UINT16 bad : {UINT16{3}, UINT16{0xFFFF}}) {
    gValueChangedRaised = 0;
    EXPECT_EQ(SetVariableValue(1, 0, 2, &bad), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Stored(1), (std::vector<UINT8>{'z', 'h', '-', 'H', 'a', 'n', 't', 0}));
    EXPECT_EQ(Entry(gVariableCache, 1), (std::vector<UINT8>{'z', 'h', '-', 'H', 'a', 'n', 't', 0}));
    EXPECT_EQ(gValueChangedRaised, 0);
  }
}

TEST_F(VariableCacheTest, ControlDefaultsFillOnlyNewVariablesThatStorageLacks) {
  // Indices 53 and 54 arrive with a formset (the old count is 53); 54 has a
  // stored value, 53 has none; 20 was there before.
  Store(54, {0x11, 0x22, 0x33, 0x44});
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  ASSERT_EQ(ResizeVariableCache(gStdDefaultsCache, kSetupVariableCount), EFI_SUCCESS);
  ASSERT_EQ(ResizeVariableCache(gMfgDefaultsCache, kSetupVariableCount), EFI_SUCCESS);
  const UINT8 mfgA[2] = {1, 1}, stdA[2] = {2, 2}, mfgB[2] = {3, 3}, stdB[2] = {4, 4};
  const ControlDefault controls[] = {
      {53, 0, 2, mfgA, stdA}, {53, 2, 2, mfgB, stdB}, {54, 0, 2, mfgA, stdA}, {20, 0, 2, mfgA, stdA}};
  ApplyPageControlDefaults(controls, 53);

  EXPECT_EQ(Entry(gVariableCache, 53), (std::vector<UINT8>{2, 2, 4, 4}));
  EXPECT_EQ(Entry(gVariableCache, 54), (std::vector<UINT8>{0x11, 0x22, 0x33, 0x44}));
  EXPECT_TRUE(Entry(gVariableCache, 20).empty());
  EXPECT_EQ(Entry(gStdDefaultsCache, 53), (std::vector<UINT8>{2, 2, 4, 4}));
  EXPECT_EQ(Entry(gMfgDefaultsCache, 53), (std::vector<UINT8>{1, 1, 3, 3}));
  EXPECT_EQ(Entry(gStdDefaultsCache, 20), (std::vector<UINT8>{2, 2}));
}

}  // namespace
