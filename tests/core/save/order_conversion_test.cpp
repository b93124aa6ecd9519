// The stored form of a cached boot order: active flags from the order's
// enabled run, each disabled marker given back the number of a disabled
// option, and a stale order made whole.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/boot/load_option.h"
#include "engine/core/save/option_order_save.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"

namespace {

// Passed to ConvertCachedOrder as an argument, so the rows don't depend on the engine's own
// marker; no option in a row may use this number.
constexpr UINT16 kMarker = 0xFFFF;

struct Option {
  UINT16 Number;
  UINT32 Attributes;
};

struct Case {
  const char *Name;
  std::vector<Option> List;    // in list order
  std::vector<UINT16> Cached;  // the order the questions show
  std::vector<UINT16> Stored;  // expected
  std::vector<UINT16> Active;  // expected active options
};

// Low byte first, the layout of a UINT16 array in a variable: 3 becomes 03 00.
std::vector<UINT8> Bytes(const std::vector<UINT16> &values) {
  std::vector<UINT8> out;
  for (UINT16 v : values) {
    out.push_back(static_cast<UINT8>(v));
    out.push_back(static_cast<UINT8>(v >> 8));
  }
  return out;
}

class OrderConversion : public FirmwareTest {
 protected:
  void SetUp() override { gBS = BS(); }
};

TEST_F(OrderConversion, MarkersBecomeDisabledOptionsAndFlagsFollowTheOrder) {
  constexpr UINT32 kOn = kLoadOptionActive;
  constexpr UINT32 kHidden = kLoadOptionActive | kLoadOptionHidden;
  // In the first row 2 and 3 are named, so the marker can only stand for 1, which gets the last
  // place and loses its active flag. With two markers, the unnamed options 5 and 7 fill them in
  // list order. An unnamed option without a marker, as 1 and 2 beside the unknown 44, goes to the
  // end.
  const Case cases[] = {
      {"first of three disabled", {{1, kOn}, {2, kOn}, {3, kOn}}, {2, 3, kMarker}, {2, 3, 1}, {2, 3}},
      {"two markers take the inactive options in list order",
       {{1, kOn}, {5, 0}, {3, kOn}, {7, 0}},
       {1, kMarker, 3, kMarker},
       {1, 5, 3, 7},
       {1, 3}},
      {"an inactive option enabled by the order", {{1, 0}, {2, kOn}}, {1, 2}, {1, 2}, {1, 2}},
      {"a hidden option keeps its flags and its place",
       {{1, kOn}, {2, kOn}, {9, kHidden}},
       {2, kMarker, 9},
       {2, 1, 9},
       {2, 9}},
      {"unknown numbers dropped and missing options appended disabled",
       {{1, kOn}, {2, kOn}, {3, kOn}},
       {3, 44},
       {3, 1, 2},
       {3}},
      {"an order of markers alone", {{4, kOn}, {6, kOn}}, {kMarker, kMarker}, {4, 6}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    // Built afresh for each row, because the conversion changes the attributes in place.
    std::vector<BootOption> options(c.List.size());
    for (size_t i = 0; i < c.List.size(); ++i) {
      options[i].Number = c.List[i].Number;
      options[i].Attributes = c.List[i].Attributes;
    }
    const std::vector<UINT8> cached = Bytes(c.Cached);
    const StoredOrder stored = ConvertCachedOrder(options.data(), options.size(), cached, kMarker);
    // Stops before the pointer arithmetic below, which needs a real array.
    ASSERT_TRUE(stored.Entries);
    EXPECT_EQ(std::vector<UINT16>(stored.Entries.get(), stored.Entries.get() + stored.Count), c.Stored);
    std::vector<UINT16> active;
    // Collected in list order, not stored order, so the Active column has to be written in list
    // order too.
    for (const BootOption &option : options)
      if (option.IsActive()) active.push_back(option.Number);
    EXPECT_EQ(active, c.Active);
  }
}

}  // namespace
