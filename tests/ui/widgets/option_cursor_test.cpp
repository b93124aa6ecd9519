// The chosen and highlighted rows of an option list under its keys.
#include <gtest/gtest.h>

#include "ui/widgets/option_cursor.h"

namespace {

// Reset has to come before Choose, because Choose checks the row against the current count. With a
// count of 0 the Choose fails and its result is dropped, which leaves both indexes at 0.
OptionCursor Cursor(UINT32 count, UINT32 chosen = 0, bool hiddenThird = false) {
  OptionCursor cursor;
  cursor.Reset(count, hiddenThird);
  cursor.Choose(chosen);
  return cursor;
}

TEST(OptionCursor, ArrowsStopAtBothEnds) {
  OptionCursor cursor = Cursor(25);
  UINT32 row = 99;
  EXPECT_FALSE(cursor.Up(&row));
  ASSERT_TRUE(cursor.Down(&row));
  EXPECT_EQ(row, 1u);
  ASSERT_TRUE(cursor.Last(&row));
  EXPECT_EQ(row, 24u);
  // The row found by Last is handed back through Highlight, so the Down below starts from row 24,
  // the end of the 25 rows, and finds nowhere to go.
  cursor.Highlight(row);
  EXPECT_FALSE(cursor.Down(&row));
  ASSERT_TRUE(cursor.First(&row));
  EXPECT_EQ(row, 0u);
  EXPECT_EQ(cursor.VisibleRows(), kMaxVisibleOptionRows);
  // The cap works as an upper limit: 25 rows are cut to it, while 4 rows show in full.
  EXPECT_EQ(Cursor(4).VisibleRows(), 4u);
}

TEST(OptionCursor, HiddenThirdOptionIsNeverReached) {
  OptionCursor cursor = Cursor(3, 0, true);
  EXPECT_EQ(cursor.RowCount(), 2u);
  UINT32 row = 0;
  ASSERT_TRUE(cursor.Down(&row));
  cursor.Highlight(row);
  EXPECT_FALSE(cursor.Down(&row));
  ASSERT_TRUE(cursor.Last(&row));
  EXPECT_EQ(row, 1u);
  // "+" from the second row wraps to the first, never to the third.
  EXPECT_TRUE(cursor.StepChoice(true));
  // The step counts from the highlight, not from the value. The value is still 0 here and would
  // step to 1, while the highlighted row 1 steps past the two rows to 0.
  EXPECT_EQ(cursor.Chosen(), 0u);
  EXPECT_TRUE(cursor.StepChoice(false));
  EXPECT_EQ(cursor.Chosen(), 1u);
  // The predicate calls every row hidden, yet there is no page to go to, because the highlight
  // already stands on the last reachable row.
  EXPECT_FALSE(cursor.PageDown([](UINT32) { return true; }, &row));
  EXPECT_FALSE(cursor.Choose(2));
}

TEST(OptionCursor, PlusAndMinusWrapAndMoveTheValue) {
  OptionCursor cursor = Cursor(4, 3);
  ASSERT_TRUE(cursor.StepChoice(true));
  EXPECT_EQ(cursor.Chosen(), 0u);
  EXPECT_EQ(cursor.Highlighted(), 0u);
  ASSERT_TRUE(cursor.StepChoice(false));
  EXPECT_EQ(cursor.Chosen(), 3u);
  OptionCursor single = Cursor(1);
  ASSERT_TRUE(single.StepChoice(true));
  // A lone row steps onto itself, and the step still counts as a success.
  EXPECT_EQ(single.Chosen(), 0u);
}

TEST(OptionCursor, EmptyListIgnoresEveryKey) {
  OptionCursor cursor = Cursor(0);
  UINT32 row = 7;
  EXPECT_FALSE(cursor.StepChoice(true));
  EXPECT_FALSE(cursor.StepChoice(false));
  EXPECT_FALSE(cursor.First(&row));
  EXPECT_FALSE(cursor.Last(&row));
  EXPECT_FALSE(cursor.Up(&row));
  EXPECT_FALSE(cursor.Down(&row));
  EXPECT_FALSE(cursor.PageDown([](UINT32) { return true; }, &row));
  // A call that fails leaves the output row alone, so the 7 set at the start is still there after
  // every key.
  EXPECT_EQ(row, 7u);
  EXPECT_FALSE(cursor.Choose(0));
}

TEST(OptionCursor, BadValuesAreIgnored) {
  OptionCursor cursor = Cursor(5, 2);
  for (INT64 bad : {INT64{-1}, INT64{5}, INT64{300}}) EXPECT_FALSE(cursor.Choose(bad));
  EXPECT_EQ(cursor.Chosen(), 2u);
  EXPECT_EQ(cursor.Highlighted(), 2u);
}

TEST(OptionCursor, EscapeBringsTheHighlightBackToTheValue) {
  OptionCursor cursor = Cursor(6, 1);
  cursor.Highlight(4);
  cursor.ReturnToChosen();
  EXPECT_EQ(cursor.Highlighted(), 1u);
}

TEST(OptionCursor, ShorterPayloadPullsBothIndexesIn) {
  OptionCursor cursor = Cursor(300, 250);
  cursor.Highlight(299);
  // Reset clamps each index to the new last row: 250 and 299 both become 24. With no rows both
  // become 0, so an index of 0 does not prove that a row exists.
  cursor.Reset(25, false);
  EXPECT_EQ(cursor.Chosen(), 24u);
  EXPECT_EQ(cursor.Highlighted(), 24u);
  cursor.Reset(0, false);
  EXPECT_EQ(cursor.Chosen(), 0u);
  EXPECT_EQ(cursor.Highlighted(), 0u);
}

// 300 rows of which 0-9 fit in the viewport: a page down from the top
// lands on the first hidden row plus a page.
TEST(OptionCursor, PageKeysJumpFromTheFirstHiddenRow) {
  OptionCursor cursor = Cursor(300);
  UINT32 first = 0;
  // Both lambdas capture first by reference, so assigning to it later scrolls the simulated
  // viewport for the calls that follow.
  auto below = [&](UINT32 row) { return row >= first + 10; };
  auto above = [&](UINT32 row) { return row < first; };
  UINT32 row = 0;
  ASSERT_TRUE(cursor.PageDown(below, &row));
  // The first hidden row is 10, and a page adds nine more: 10 + 9 = 19.
  EXPECT_EQ(row, 19u);
  cursor.Highlight(295);
  first = 290;
  ASSERT_TRUE(cursor.PageDown([](UINT32 r) { return r >= 299; }, &row));
  // Row 299 is the first hidden row, and adding a page would run past the end, so the result is
  // clamped to the last row.
  EXPECT_EQ(row, 299u);
  EXPECT_FALSE(cursor.PageDown([](UINT32) { return false; }, &row));
  first = 290;
  ASSERT_TRUE(cursor.PageUp(above, &row));
  EXPECT_EQ(row, 289u - 9u);
  cursor.Highlight(12);
  first = 5;
  ASSERT_TRUE(cursor.PageUp(above, &row));
  // From row 12 the first row above the viewport is 4. A page up from there would give -5, which
  // is clamped to 0.
  EXPECT_EQ(row, 0u);
  cursor.Highlight(0);
  EXPECT_FALSE(cursor.PageUp(above, &row));
}

}  // namespace
