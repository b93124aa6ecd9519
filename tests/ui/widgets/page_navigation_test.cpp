// The navigation modes of page containers: which movement commands move
// the focus, which are passed on, and what happens at the last child.
#include <gtest/gtest.h>

#include "ui/widgets/page_navigation.h"

namespace {

// These are movement command codes, not the raw key codes that OnKey takes.
constexpr UINT32 kLeft = 0x9006, kRight = 0x9007, kUp = 0x9008, kDown = 0x9009, kTab = 0x900D;

constexpr NavigationStep D = NavigationStep::Drop;
constexpr NavigationStep P = NavigationStep::PassUp;
constexpr NavigationStep Prev = NavigationStep::Previous;
constexpr NavigationStep Next = NavigationStep::Next;

TEST(PageNavigation, StepsByMode) {
  struct Case {
    UINT8 mode;
    NavigationStep up, down, left, right, tab;
  };
  const Case cases[] = {
      {0, Prev, Next, Prev, Next, P}, {1, Prev, Next, Prev, Next, P},
      {2, D, D, Prev, Next, Next},    {3, D, P, Prev, Next, P},
      {4, P, D, Prev, Next, P},       {5, P, P, Prev, Next, P},
      {6, D, D, Prev, Next, P},       {7, P, P, P, P, P},
      {8, D, D, Prev, Next, Next},    {255, D, D, Prev, Next, Next},
  };
  // Modes 8 and 255 give the same steps as mode 2, so a mode outside the known range still moves
  // sideways and steps on Tab. Modes 3 and 4 mirror each other: 3 drops Up and passes Down on, 4
  // does the reverse.
  for (const Case &c : cases) {
    // The cast makes the trace print a number; a UINT8 would come out as a character.
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(DecidePageNavigation(c.mode, kUp, true).Step, c.up);
    EXPECT_EQ(DecidePageNavigation(c.mode, kDown, true).Step, c.down);
    EXPECT_EQ(DecidePageNavigation(c.mode, kLeft, true).Step, c.left);
    EXPECT_EQ(DecidePageNavigation(c.mode, kRight, true).Step, c.right);
    EXPECT_EQ(DecidePageNavigation(c.mode, kTab, true).Step, c.tab);
  }
}

TEST(PageNavigation, EndOfTheChildrenDependsOnThePageLayer) {
  struct Case {
    UINT8 mode;
    NavigationEnd onLayer, nested;
  };
  const Case cases[] = {
      {0, NavigationEnd::Wrap, NavigationEnd::Wrap},     {1, NavigationEnd::Wrap, NavigationEnd::PassUp},
      {2, NavigationEnd::PassUp, NavigationEnd::PassUp}, {3, NavigationEnd::Wrap, NavigationEnd::Wrap},
      {5, NavigationEnd::Wrap, NavigationEnd::Wrap},     {6, NavigationEnd::Wrap, NavigationEnd::Drop},
      {9, NavigationEnd::PassUp, NavigationEnd::PassUp},
  };
  // Right is used because it steps to the next child in every mode listed here, so the end rule
  // matters. Among these modes the layer changes the result for 1, which wraps on it and passes up
  // when nested, and for 6, which wraps or drops.
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(DecidePageNavigation(c.mode, kRight, true).End, c.onLayer);
    EXPECT_EQ(DecidePageNavigation(c.mode, kRight, false).End, c.nested);
  }
  // Tab in a sideways page always wraps.
  EXPECT_EQ(DecidePageNavigation(2, kTab, false).End, NavigationEnd::Wrap);
}

TEST(PageNavigation, PopupsWrapAndKeepEverything) {
  for (UINT32 code : {kLeft, kUp}) EXPECT_EQ(DecidePopupNavigation(code).Step, Prev);
  for (UINT32 code : {kRight, kDown, kTab}) EXPECT_EQ(DecidePopupNavigation(code).Step, Next);
  for (UINT32 code : {kLeft, kRight, kUp, kDown, kTab}) EXPECT_EQ(DecidePopupNavigation(code).End, NavigationEnd::Wrap);
  // A code the pop-up does not handle is dropped and not passed up, even a small number that is
  // not a movement command at all.
  for (UINT32 code : {0x9010u, 0x9012u, 3u}) EXPECT_EQ(DecidePopupNavigation(code).Step, D);
}

TEST(PageNavigation, OtherCodesAndSelection) {
  for (UINT8 mode : {0, 1, 2, 6}) EXPECT_EQ(DecidePageNavigation(mode, 0x9010, true).Step, D);
  // Modes 0 and 6 select the linked view, while 2, 7 and the out-of-range 200 do not, so an
  // unknown mode gives false.
  EXPECT_TRUE(PageModeSelectsLinkedView(0));
  EXPECT_TRUE(PageModeSelectsLinkedView(6));
  EXPECT_FALSE(PageModeSelectsLinkedView(2));
  EXPECT_FALSE(PageModeSelectsLinkedView(7));
  EXPECT_FALSE(PageModeSelectsLinkedView(200));
}

}  // namespace
