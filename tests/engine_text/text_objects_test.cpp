// The memo's scrolling and refresh, the hot key and hot area kinds, and
// the shared string conversions.
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/hot_objects.h"
#include "engine/forms/text/memo_control.h"
#include "engine/forms/text/text_conversions.h"
#include "tests/engine_text/text_screen_test.h"

namespace {

// Feeds text objects hand-built key, click and timer actions through HandleAction and checks the
// returned status, the callback count and the cells drawn. Memo output is read mainly from the
// active screen buffer through BufferRow and BufferAttribute; console_ shows only what has been
// flushed. The hot key and hot area report through Count, which adds to an int owned by the test.
// The last tests call the number and string conversions directly and draw nothing.
class TextObjects : public TextScreenTest {
 protected:
  void SetUp() override {
    TextScreenTest::SetUp();
    // The memo reads its text through this machine's HII.
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    // Assigned after LocateHiiProtocols so that widths come from the test font, whatever the
    // lookup left in gHiiFont.
    gHiiFont = font_.Protocol();
  }
};

// The context is the int passed to SetCallback, so it must live as long as the object can still
// fire.
void Count(void *context, EngineObject *, void *) { ++*static_cast<int *>(context); }

// The default shift of 0 lacks EFI_SHIFT_STATE_VALID; cases that depend on modifiers pass that bit
// themselves.
KeyRecord Press(UINT16 scan, CHAR16 c, UINT32 shift = 0) { return KeyRecord{scan, c, shift, 0, {}}; }

TEST_F(TextObjects, MemoInAScrollingFrameShowsABarAndScrollsWithinItsLines) {
  MemoControl memo;
  // Ten one-word lines in a memo of six rows.
  ASSERT_EQ(memo.SetText(u"l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9"), EFI_SUCCESS);
  memo.SetPosition(10, 5);
  ASSERT_EQ(memo.SetDimensions(6, 6), EFI_SUCCESS);
  // The two values combine into the 0x1F expected of the text cells below.
  memo.SetAttributes(0x0F, 0x10);
  memo.SetFrameKind(kScrollingTextFrame);
  ASSERT_EQ(memo.SetMode(static_cast<UINT8>(TextAlignment::Left)), EFI_SUCCESS);
  EXPECT_EQ(memo.SetMode(3), EFI_INVALID_PARAMETER);
  // The memo's text covers columns 10 to 15 and rows 5 to 10, so its bar stands in column 16, the
  // first one to the right of the text.
  auto bar = [this] {
    std::u16string column;
    for (UINTN row = 5; row <= 10; ++row) column += BufferRow(row, 16, 1);
    return column;
  };
  ASSERT_EQ(memo.Draw(), EFI_SUCCESS);
  EXPECT_EQ(BufferRow(5, 10, 6), u"l0    ");
  EXPECT_EQ(BufferRow(10, 10, 6), u"l5    ");
  // A thumb of (6-1)*(6-2)/10 = 2 rows, at (6-2-2)*first/(10-6+1) below the arrow.
  EXPECT_EQ(bar(), u"\x25B2\x2588\x2588\x2591\x2591\x25BC");
  EXPECT_EQ(BufferAttribute(16, 6), 0x71);
  EXPECT_EQ(BufferAttribute(10, 5), 0x1F);
  EXPECT_EQ(console_.Row(5, 10, 2), u"l0") << "a scrolling memo flushes itself";

  ActionObject action;
  // Ten lines in six rows leave 10 - 6 = 4 steps. The five surplus presses must still be answered
  // with success and must not move the text.
  for (int i = 0; i < 9; ++i) {
    action.SetKey(Press(0, u'm'));
    EXPECT_EQ(memo.HandleAction(action), EFI_SUCCESS);
  }
  EXPECT_EQ(memo.FirstLine(), 4) << "the last line stops on the last row";
  EXPECT_EQ(BufferRow(10, 10, 2), u"l9");
  EXPECT_EQ(bar(), u"\x25B2\x2591\x2588\x2588\x2591\x25BC");
  // Eight presses against four steps back: the first line has to stop at 0 and not wrap below it.
  for (int i = 0; i < 8; ++i) {
    action.SetKey(Press(0, u'k'));
    memo.HandleAction(action);
  }
  EXPECT_EQ(memo.FirstLine(), 0);
  EXPECT_EQ(BufferRow(5, 10, 2), u"l0");

  memo.SetFrameKind(0);
  action.SetKey(Press(0, u'm'));
  EXPECT_EQ(memo.HandleAction(action), EFI_UNSUPPORTED) << "outside a scrolling frame keys are not the memo's";
}

TEST_F(TextObjects, MemoHeightFollowsTheFrameAndEmptyTextDrawsNothing) {
  MemoControl memo;
  ASSERT_EQ(memo.SetText(u"aaa bbb ccc ddd"), EFI_SUCCESS);
  ASSERT_EQ(memo.SetDimensions(15, 1), EFI_SUCCESS);
  UINT16 rows = 0;
  // Without a frame the memo's own width counts: 15 characters in 15 columns make one row.
  ASSERT_EQ(memo.GetControlHeight(nullptr, &rows), EFI_SUCCESS);
  EXPECT_EQ(rows, 1);
  // A frame of 20 with a label of 14: 4 cells, one word a line.
  const MemoFrameSize frame{20, 14};
  ASSERT_EQ(memo.GetControlHeight(&frame, &rows), EFI_SUCCESS);
  EXPECT_EQ(rows, 4);

  ASSERT_EQ(memo.SetText(u""), EFI_SUCCESS);
  memo.SetPosition(0, 3);
  // Empty text has no lines to draw, which is reported with the same status as a failed
  // allocation.
  EXPECT_EQ(memo.Draw(), EFI_OUT_OF_RESOURCES);
  // SetUp left the dirty range empty, so this shows that the failed draw marked no row.
  EXPECT_EQ(gDirtyRowFirst, kNoDirtyRow);
}

TEST_F(TextObjects, MemoAsksForARedrawEveryRefreshCountOfTicks) {
  MemoControl memo;
  const SubtitleOpcode opcode{kSubtitleOpCode, sizeof(SubtitleOpcode), 1, 0, 0};
  ControlInfoHeader info{};
  // The refresh count is stored in the flags from kControlRefreshShift upwards; 3 means that every
  // third tick asks for a redraw.
  info.Flags = kControlValid | (3u << kControlRefreshShift);
  info.QuestionOpcode = &opcode;
  ASSERT_EQ(memo.Initialize(&info), EFI_SUCCESS);
  ActionObject action;
  std::vector<EFI_STATUS> answers;
  for (int i = 0; i < 6; ++i) {
    // The event is rebuilt on each turn, so the sequence of answers depends only on the memo's own
    // tick count.
    action.ClearAction();
    action.EventType = ActionEventType::Timer;
    answers.push_back(memo.HandleAction(action));
  }
  // Success at ticks 3 and 6 shows that the count starts again after each redraw request.
  EXPECT_EQ(answers, (std::vector<EFI_STATUS>{EFI_UNSUPPORTED, EFI_UNSUPPORTED, EFI_SUCCESS, EFI_UNSUPPORTED,
                                              EFI_UNSUPPORTED, EFI_SUCCESS}));
  info.QuestionOpcode = nullptr;
  EXPECT_EQ(memo.Initialize(&info), EFI_UNSUPPORTED);
}

TEST_F(TextObjects, HotKeyFiresForItsKeyWithEitherShiftAndConsumesIt) {
  HotKeyObject hotKey;
  // The source names both shift keys, yet one of them is enough for a match, as the first two
  // cases show.
  const HotKeySource source{{0, u'\t'}, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED, 42};
  ASSERT_EQ(hotKey.Initialize(&source), EFI_SUCCESS);
  EXPECT_EQ(hotKey.Value(), 42u);
  int fired = 0;
  hotKey.SetCallback(&fired, Count, nullptr);
  struct Case {
    const char *Name;
    KeyRecord Key;
    bool Fires;
  };
  // All cases carry EFI_SHIFT_STATE_VALID, so the outcome is decided by the key and the other
  // modifier bits. An additional control key spoils the match.
  const Case cases[] = {
      {"left shift", Press(0, u'\t', EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED), true},
      {"right shift", Press(0, u'\t', EFI_SHIFT_STATE_VALID | EFI_RIGHT_SHIFT_PRESSED), true},
      {"no shift", Press(0, u'\t', EFI_SHIFT_STATE_VALID), false},
      {"shift with control", Press(0, u'\t', EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED | EFI_LEFT_CONTROL_PRESSED),
       false},
      {"another key", Press(0, u'a', EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED), false},
  };
  ActionObject action;
  for (const Case &c : cases) {
    fired = 0;
    action.SetKey(c.Key);
    EXPECT_EQ(hotKey.HandleAction(action), c.Fires ? EFI_SUCCESS : EFI_UNSUPPORTED) << c.Name;
    EXPECT_EQ(fired, c.Fires ? 1 : 0) << c.Name;
    EXPECT_EQ(action.EventType, c.Fires ? ActionEventType::None : ActionEventType::Key)
        << c.Name << ": a key not consumed stays for the next object";
  }
}

TEST_F(TextObjects, HotAreaTakesClicksOnItsEdgesAndNotOneCellBeyond) {
  HotClickObject area;
  // Columns 10 to 20 and rows 4 to 6 with both ends included: (20,6) fires, while (21,6) and
  // (20,7) do not.
  const HotClickSource source{10, 4, 20, 6, 7};
  ASSERT_EQ(area.Initialize(&source), EFI_SUCCESS);
  int fired = 0;
  area.SetCallback(&fired, Count, nullptr);
  struct Case {
    UINT32 Column, Row;
    bool Fires;
  };
  const Case cases[] = {{10, 4, true},  {20, 6, true}, {15, 5, true}, {21, 6, false},
                        {20, 7, false}, {9, 4, false}, {10, 3, false}};
  ActionObject action;
  for (const Case &c : cases) {
    fired = 0;
    // ClickData takes the row before the column, the reverse of the order in Case.
    action.SetClick(ClickData{c.Row, c.Column, 0, {}});
    EXPECT_EQ(area.HandleAction(action), c.Fires ? EFI_SUCCESS : EFI_UNSUPPORTED) << c.Column << "," << c.Row;
    EXPECT_EQ(fired, c.Fires ? 1 : 0) << c.Column << "," << c.Row;
  }
  action.SetKey(Press(0, u'a'));
  EXPECT_EQ(area.HandleAction(action), EFI_UNSUPPORTED);
}

TEST_F(TextObjects, NumbersReadUpToTheFirstForeignCharacter) {
  struct Case {
    const char16_t *Text;
    NumberBase Base;
    UINT64 Expected;
  };
  // Only SignedDecimal accepts a minus sign; plain Decimal stops at it and yields 0. A negative
  // result comes back in two's complement as a UINT64, and an unknown base such as 8 yields 0.
  const Case cases[] = {
      {u"1234x5", NumberBase::Decimal, 1234},
      {u"-12", NumberBase::Decimal, 0},
      {u"7fFe:", NumberBase::Hexadecimal, 0x7FFE},
      {u"12g", NumberBase::Hexadecimal, 0x12},
      {u"ab", NumberBase::Decimal, 0},
      {u"-305", NumberBase::SignedDecimal, static_cast<UINT64>(-305)},
      {u"42", NumberBase::SignedDecimal, 42},
      {u"99", static_cast<NumberBase>(8), 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(StrToNumber(cases[i].Text, cases[i].Base), cases[i].Expected) << "case " << i;

  // One buffer serves all four calls, so each result is copied into a string before the next call
  // overwrites it.
  CHAR16 buffer[kTwoDigitsBufferLength];
  EXPECT_EQ(std::u16string(FormatTwoDigits(7, buffer)), u"07");
  EXPECT_EQ(std::u16string(FormatTwoDigits(0, buffer)), u"00");
  EXPECT_EQ(std::u16string(FormatTwoDigits(59, buffer)), u"59");
  // Two digits are a minimum, not a limit: 2024 is written in full, and the buffer length has to
  // allow for that.
  EXPECT_EQ(std::u16string(FormatTwoDigits(2024, buffer)), u"2024");
}

TEST_F(TextObjects, CopiesBetweenAsciiAndWideTextKeepTheLowBytes) {
  // Widened through a signed char, 0xE9 would arrive as 0xFFE9. PoolPtr takes over the returned
  // pool string.
  PoolPtr<CHAR16> wide(AsciiToUnicodeDup("Boot\xE9"));
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::u16string(wide.get()), u"Boot\u00E9") << "a byte above 127 widens unsigned";
  PoolPtr<CHAR8> narrow(UnicodeToAsciiDup(u"Ok\u0141!"));
  ASSERT_TRUE(narrow);
  // Narrowing drops the high byte: 0x0141 becomes 0x41, the letter A.
  EXPECT_EQ(std::string(narrow.get()), std::string("Ok\x41!"));
  EXPECT_EQ(AsciiToUnicodeDup(nullptr), nullptr);
  EXPECT_EQ(UnicodeToAsciiDup(nullptr), nullptr);
}

}  // namespace
