#include "engine/forms/text_pages/screen_layout.h"

#include <gtest/gtest.h>

#include "tests/engine_text/text_screen_test.h"

namespace {

class ScreenLayoutTest : public TextScreenTest {
 protected:
  void SetUp() override {
    TextScreenTest::SetUp();
    console_.Protocol()->Mode->MaxMode = 1;
  }
  void TearDown() override {
    gBoardTextLayout = BoardTextLayoutRecord{};
    TextScreenTest::TearDown();
  }
};

// The console offers only 100x31: an 80x24 text screen finds no mode of its
// size and falls back to 80x24 in mode 0.
TEST_F(ScreenLayoutTest, PicksTheTableAndLabelColumnOfTheScreen) {
  struct Case {
    UINTN Columns;
    UINTN Rows;
    UINT8 LabelColumn;
    UINT8 ControlsWidth;
    UINT8 ControlsHeight;
    UINT8 StatusRow;
    UINT8 BoardColumn;
    UINT8 BoardRow;
  };
  for (const Case &c : {Case{100, 31, 37, 64, 26, 30, 66, 15}, Case{80, 24, 24, 51, 20, 23, 53, 12}}) {
    gBoardTextLayout = BoardTextLayoutRecord{};
    gScreenColumns = c.Columns;
    gScreenRows = c.Rows;
    SetDefaultScreenLayout();
    EXPECT_EQ(gScreenColumns, c.Columns);
    EXPECT_EQ(gLabelColumn, c.LabelColumn);
    EXPECT_EQ(gControlIndent, 2);
    EXPECT_EQ(gPromptIndent, 2);
    const FrameLayoutRow *controls = FindFrameLayout(FrameType::Controls);
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->Width, c.ControlsWidth);
    EXPECT_EQ(controls->Height, c.ControlsHeight);
    EXPECT_EQ(controls->Top, 3);
    EXPECT_EQ(controls->Left, 1);
    EXPECT_EQ(FindFrameLayout(FrameType::StatusLine)->Top, c.StatusRow);
    EXPECT_EQ(gBoardTextLayout.Column, c.BoardColumn);
    EXPECT_EQ(gBoardTextLayout.Row, c.BoardRow);
  }
  EXPECT_EQ(FindFrameLayout(FrameType::Empty), nullptr);
}

}  // namespace
