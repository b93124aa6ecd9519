// The board's listing of a display's modes.
#include <gtest/gtest.h>

#include <vector>

#include "reference_board/mode_list/mode_order.h"

namespace board {
namespace {

std::vector<UINT32> Listing(const ModeOrder &order) { return {order.DisplayMode, order.DisplayMode + order.Count}; }

constexpr Resolution kXga{1024, 768};

TEST(ModeOrder, SetupResolutionComesFirstAndTheRestKeepTheirOrder) {
  const Resolution modes[] = {{640, 480}, {800, 600}, {1024, 600}, {1280, 720}, {1024, 768}, {1920, 1080}};
  const std::optional<ModeOrder> order = ReorderModes(modes, kXga);
  ASSERT_TRUE(order);
  EXPECT_EQ(Listing(*order), (std::vector<UINT32>{4, 0, 1, 2, 3, 5}));
  // The display's mode numbers map back to the listed ones.
  EXPECT_EQ(order->Listed(4), 0u);
  EXPECT_EQ(order->Listed(0), 1u);
  EXPECT_EQ(order->Listed(5), 5u);
  // The same display with the other resolutions the setup may be built for.
  EXPECT_EQ(Listing(*ReorderModes(modes, {1920, 1080})), (std::vector<UINT32>{5, 0, 1, 2, 3, 4}));
  EXPECT_EQ(Listing(*ReorderModes(modes, {800, 600})), (std::vector<UINT32>{1, 0, 2, 3, 4, 5}));
}

TEST(ModeOrder, DisplaysThatNeedNoChangeAreLeftAlone) {
  const Resolution first[] = {{1024, 768}, {1024, 600}};
  const Resolution missing[] = {{640, 480}, {1024, 600}};
  EXPECT_FALSE(ReorderModes(first, kXga));
  EXPECT_FALSE(ReorderModes(missing, kXga));
  EXPECT_FALSE(ReorderModes({}, kXga));
  std::vector<Resolution> tooMany(kMaxListedModes + 1, Resolution{640, 480});
  tooMany.back() = kXga;
  EXPECT_FALSE(ReorderModes(tooMany, kXga));
}

}  // namespace
}  // namespace board
