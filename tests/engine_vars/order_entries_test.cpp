// The cached orders hold the disabled marker for disabled entries, while
// storage keeps the numbers; options that do not exist and hidden ones keep
// their number, and a damaged legacy group ends the walk.
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/order_markers.h"
#include "tests/engine_vars/vars_machine_test.h"

namespace {

constexpr UINT32 kActive = 0x1;
constexpr UINT32 kHidden = 0x8;

std::vector<UINT8> U16s(std::initializer_list<UINT16> values) {
  std::vector<UINT8> out;
  for (UINT16 v : values) {
    out.push_back(static_cast<UINT8>(v));
    out.push_back(static_cast<UINT8>(v >> 8));
  }
  return out;
}

// One "LegacyDevOrder" group: u32 type, u16 length, entries.
std::vector<UINT8> Group(UINT32 type, std::initializer_list<UINT16> entries) {
  std::vector<UINT8> out = {static_cast<UINT8>(type), 0, 0, 0};
  const std::vector<UINT8> length = U16s({static_cast<UINT16>(2 + 2 * entries.size())});
  out.insert(out.end(), length.begin(), length.end());
  const std::vector<UINT8> body = U16s(entries);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The option lists as the list build leaves them, with only the numbers and
// attributes the marking looks at.
class OrderEntriesTest : public VarsTest {
 protected:
  void TearDown() override {
    gBootOptions = nullptr;
    gBootOptionCount = 0;
    gDriverOptions = nullptr;
    gDriverOptionCount = 0;
    VarsTest::TearDown();
  }
  void List(std::vector<BootOption> &boot, std::vector<BootOption> &driver) {
    gBootOptions = boot.data();
    gBootOptionCount = boot.size();
    gDriverOptions = driver.data();
    gDriverOptionCount = driver.size();
  }
  static BootOption Option(UINT16 number, UINT32 attributes) {
    BootOption option;
    option.Number = number;
    option.Attributes = attributes;
    return option;
  }
};

TEST_F(OrderEntriesTest, DisabledBootAndDriverOptionsBecomeTheirMarkersInTheCacheOnly) {
  gDisabledBootMarker = 0xFFFE;
  gDisabledDriverMarker = 0xFFFD;
  std::vector<BootOption> boot = {Option(0x0001, kActive), Option(0x0002, 0), Option(0x000A, kHidden),
                                  Option(0x000B, kActive | kHidden)};
  std::vector<BootOption> driver = {Option(0x0003, 0), Option(0x0004, kActive)};
  const std::vector<UINT8> bootOrder = U16s({0x0001, 0x0002, 0x000A, 0x000B, 0x0007});  // 7 has no option
  const std::vector<UINT8> driverOrder = U16s({0x0004, 0x0003});
  Store(setup_index::kBootOrder, bootOrder);
  Store(setup_index::kDriverOrder, driverOrder);

  // Before the lists are built the cache holds the stored orders.
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  EXPECT_EQ(Entry(gVariableCache, setup_index::kBootOrder), bootOrder);

  List(boot, driver);
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  EXPECT_EQ(Entry(gVariableCache, setup_index::kBootOrder), U16s({0x0001, 0xFFFE, 0x000A, 0x000B, 0x0007}));
  EXPECT_EQ(Entry(gVariableCache, setup_index::kDriverOrder), U16s({0x0004, 0xFFFD}));
  EXPECT_EQ(Stored(setup_index::kBootOrder), bootOrder);
  EXPECT_EQ(Stored(setup_index::kDriverOrder), driverOrder);
}

TEST_F(OrderEntriesTest, DisabledLegacyDevicesBecomeTheMarkerUpToADamagedGroup) {
  gDisabledBootMarker = 0xFFFE;
  struct Case {
    const char *What;
    std::vector<UINT8> Stored;
    std::vector<UINT8> Cached;
  };
  std::vector<UINT8> twoGroups = Group(2, {0x0001, 0xFF02, 0x0003});
  const std::vector<UINT8> cd = Group(3, {0xFF04, 0x0100});
  twoGroups.insert(twoGroups.end(), cd.begin(), cd.end());
  std::vector<UINT8> twoGroupsCached = Group(2, {0x0001, 0xFFFE, 0x0003});
  const std::vector<UINT8> cdCached = Group(3, {0xFFFE, 0xFFFE});
  twoGroupsCached.insert(twoGroupsCached.end(), cdCached.begin(), cdCached.end());

  // The second group claims a length as long as the variable: the walk
  // stops before it.
  std::vector<UINT8> badLength = Group(2, {0xFF01});
  std::vector<UINT8> bad = Group(3, {0xFF02});
  std::vector<UINT8> badCached = Group(2, {0xFFFE});
  badLength.insert(badLength.end(), bad.begin(), bad.end());
  badCached.insert(badCached.end(), bad.begin(), bad.end());
  const UINT16 whole = static_cast<UINT16>(badLength.size());
  badLength[badCached.size() - bad.size() + 4] = badCached[badCached.size() - bad.size() + 4] =
      static_cast<UINT8>(whole);

  // A last group whose entries run past the end keeps the bytes outside.
  std::vector<UINT8> cut = Group(2, {0xFF01, 0xFF02, 0xFF03});
  cut.resize(cut.size() - 3);
  std::vector<UINT8> cutCached = Group(2, {0xFFFE, 0xFF02, 0xFF03});
  cutCached.resize(cutCached.size() - 3);

  const Case cases[] = {
      {"two groups", twoGroups, twoGroupsCached},
      {"a length as long as the variable", badLength, badCached},
      {"entries cut short", cut, cutCached},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    Store(setup_index::kLegacyDevOrder, c.Stored);
    ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
    EXPECT_EQ(Entry(gVariableCache, setup_index::kLegacyDevOrder), c.Cached);
    EXPECT_EQ(Stored(setup_index::kLegacyDevOrder), c.Stored);
  }
}

}  // namespace
