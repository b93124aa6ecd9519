/*
 * Feeds rectangles to a CDirtyList bounded by a 1024 by 768 screen and compares the entries left,
 * in order and to the exact coordinate. Right and bottom edges lie outside a rectangle, so
 * neighbours that share an edge stay apart and one that starts at x 1024 is off the screen. The
 * fixture sets the screen before each test, since added rectangles are clipped to it.
 */
#include "ui/runtime/redraw/dirty_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr ViewRect kScreen{0, 0, 1024, 768};

bool Same(const ViewRect &a, const ViewRect &b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

std::vector<ViewRect> Entries(const CDirtyList &list) {
  std::vector<ViewRect> entries;
  entries.reserve(list.Count());
  for (INT32 i = 0; i < list.Count(); ++i) entries.push_back(list[i]);
  return entries;
}

void ExpectEntries(const CDirtyList &list, const std::vector<ViewRect> &expected) {
  const std::vector<ViewRect> entries = Entries(list);
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i)
    EXPECT_TRUE(Same(entries[i], expected[i])) << "entry " << i << ": " << entries[i].Left << "," << entries[i].Top
                                               << "," << entries[i].Right << "," << entries[i].Bottom;
}

class DirtyList : public ::testing::Test {
 protected:
  void SetUp() override { list_.SetScreen(kScreen); }
  CDirtyList list_;
};

TEST_F(DirtyList, OverlappingRectanglesMergeIntoTheirBoundingBox) {
  list_.Add({10, 10, 50, 50});
  list_.Add({40, 30, 90, 60});
  ExpectEntries(list_, {{10, 10, 90, 60}});
}

TEST_F(DirtyList, TouchingEdgesDoNotOverlap) {
  list_.Add({10, 10, 50, 50});
  list_.Add({50, 10, 90, 50});
  ExpectEntries(list_, {{10, 10, 50, 50}, {50, 10, 90, 50}});
}

// The bridge first grows entry 0 to {0, 0, 105, 10}, which now reaches the second entry at x 100,
// so both become {0, 0, 110, 10}. The absorbed entry keeps its place as an all-zero rectangle and
// still counts.
TEST_F(DirtyList, BridgeJoinsTheFirstAndEmptiesTheSecond) {
  list_.Add({0, 0, 10, 10});
  list_.Add({100, 0, 110, 10});
  list_.Add({5, 0, 105, 5});
  ExpectEntries(list_, {{0, 0, 110, 10}, {0, 0, 0, 0}});
}

TEST_F(DirtyList, OffScreenAddsNothingAndEdgesAreClipped) {
  EXPECT_FALSE(list_.Add({-50, -50, 0, 0}));
  EXPECT_FALSE(list_.Add({1024, 0, 1100, 10}));
  EXPECT_FALSE(list_.Add({20, 20, 20, 40})) << "an empty rectangle";
  EXPECT_TRUE(list_.Add({1000, 700, 1100, 800}));
  ExpectEntries(list_, {{1000, 700, 1024, 768}});
}

TEST_F(DirtyList, FortyFirstSeparateRectangleBecomesTheWholeScreen) {
  for (int i = 0; i < CDirtyList::kCapacity; ++i) {
    // Ten columns and four rows, 100 apart and 10 wide, so no two of the forty overlap.
    const float x = static_cast<float>((i % 10) * 100);
    const float y = static_cast<float>((i / 10) * 100);
    list_.Add({x, y, x + 10, y + 10});
  }
  EXPECT_EQ(list_.Count(), 40);
  list_.Add({5, 5, 8, 8});
  EXPECT_EQ(list_.Count(), 40) << "one that overlaps still joins";
  list_.Add({500, 700, 510, 710});
  ExpectEntries(list_, {kScreen});
}

}  // namespace
