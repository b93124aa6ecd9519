// The text screen buffer: what reaches the console, colour sequences,
// wrapping and clipping.
#include <memory>

#include "engine/core/escape_sequence.h"
#include "engine/forms/text/post_message_area.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_wrap.h"
#include "tests/engine_text/text_screen_test.h"

namespace {

// Follows text from the drawing calls into the active screen buffer and from there to the console
// model. Drawing changes only the buffer; a row reaches the console once it is marked dirty and
// FlushScreenBuffer finds cells that differ from what was shown. Some tests therefore read the
// buffer, others the console picture or its list of writes. Wrapping and escape parsing are also
// checked on their own, and ClippingTest repeats the drawing on a screen smaller than its planes.
constexpr CHAR16 kIdeograph = 0x4E2D;

// Draws text at (column, row), marks the row and flushes.
void Show(UINTN column, UINTN row, const CHAR16 *text, UINT8 attribute = kPlainTextAttribute) {
  DrawStringAt(column, row, text, attribute);
  MarkRowsDirty(row, row);
  FlushScreenBuffer();
}

std::u16string Blanks(size_t count) { return std::u16string(count, u' '); }

TEST_F(TextScreenTest, FlushWritesOnlyTheChangedCells) {
  // The first flush brings the console in line with the cleared buffer. Its writes are then
  // forgotten, so the counts below cover the two strings alone.
  MarkRowsDirty(0, gScreenRows - 1);
  FlushScreenBuffer();
  EXPECT_EQ(console_.Row(30), Blanks(100));
  console_.ForgetWrites();

  DrawStringAt(50, 3, u"X", kPlainTextAttribute);
  DrawStringAt(2, 10, u"Hello", kPlainTextAttribute);
  // The range spans eight rows although only rows 3 and 10 changed; the flush has to compare cells
  // to leave out the six between them.
  MarkRowsDirty(3, 10);
  FlushScreenBuffer();
  EXPECT_EQ(console_.Row(3, 48, 5), u"  X  ");
  EXPECT_EQ(console_.Row(10, 0, 9), u"  Hello  ");
  // Two short writes, not eight rows.
  EXPECT_EQ(console_.Writes().size(), 2u);
  // Six characters changed; the limit leaves room for a few unchanged neighbours but not for whole
  // rows of 100.
  EXPECT_LE(CharactersWritten(), 20u);
  EXPECT_EQ(gDirtyRowFirst, kNoDirtyRow);

  console_.ForgetWrites();
  MarkRowsDirty(0, gScreenRows - 1);
  FlushScreenBuffer();
  EXPECT_TRUE(console_.Writes().empty()) << "nothing changed, nothing written";

  // A changed attribute is a change too.
  Show(2, 10, u"Hello", 0x1F);
  EXPECT_EQ(console_.AttributeAt(2, 10), 0x1F);
  // Hello covers columns 2 to 6, so column 7 is the first cell that must keep its colour.
  EXPECT_EQ(console_.AttributeAt(7, 10), kPlainTextAttribute);
}

TEST_F(TextScreenTest, ClearingTheConsoleForgetsWhatItShowed) {
  Show(0, 5, u"before");
  ResetTextScreen();
  EXPECT_EQ(console_.Row(5, 0, 6), Blanks(6));
  // The same text must be written again: a comparison with cells remembered from before the clear
  // would find no change and leave the console blank.
  Show(0, 5, u"before");
  EXPECT_EQ(console_.Row(5, 0, 6), u"before");
}

TEST_F(TextScreenTest, RestoreBringsBackTheScreenUnderABox) {
  Show(10, 12, u"under the box");
  TextScreenBuffer *saved = SaveTextScreen();
  ASSERT_NE(saved, nullptr);
  // The box starts at column 5 and row 10 and is 30 wide, so it hides the 13 characters in row 12.
  DrawBox(5, 10, 30, 5, 0x1F, true, true);
  MarkRowsDirty(10, 15);
  FlushScreenBuffer();
  EXPECT_NE(console_.Row(12, 10, 13), u"under the box");

  // Neither a null pointer nor the active buffer is a saved screen; both calls must leave the
  // active buffer as it is.
  RestoreTextScreen(nullptr);
  RestoreTextScreen(gTextScreen);  // the active copy is not a saved one
  EXPECT_EQ(gTextScreen->Magic, kActiveScreenMagic);
  RestoreTextScreen(saved);
  // No flush is called after the restore, so RestoreTextScreen has to bring the rows to the
  // console itself.
  EXPECT_EQ(console_.Row(12, 10, 13), u"under the box");
  EXPECT_EQ(console_.AttributeAt(5, 10), kPlainTextAttribute);
  // The active buffer must still carry the active mark after the saved contents have been copied
  // back.
  EXPECT_EQ(gTextScreen->Magic, kActiveScreenMagic);
}

TEST_F(TextScreenTest, ColourSequencesBecomeAttributes) {
  // UEFI colours: blue 1, green 2, brown 6, light grey 7; bright is bit 3.
  DrawStringAt(0, 0, u"\x1b[1;33;44mHi\x1b[0;37mYo", 0x07);
  // The sequences take up no cells, so Hi and Yo stand side by side.
  EXPECT_EQ(BufferRow(0, 0, 5), u"HiYo ");
  // Foreground 33 is brown 6, made bright by the 1 to give 0xE; background 44 is blue 1. Together
  // they are 0x1E.
  EXPECT_EQ(BufferAttribute(0, 0), 0x1E);
  EXPECT_EQ(BufferAttribute(1, 0), 0x1E);
  EXPECT_EQ(BufferAttribute(2, 0), 0x07);

  // Attribute 0 keeps the cells' colours.
  gTextScreen->Attributes[100] = 0x4F;
  // On a screen of 100 columns, cell 100 is column 0 of row 1, the cell drawn here.
  DrawStringAt(0, 1, u"a", 0);
  EXPECT_EQ(BufferAttribute(0, 1), 0x4F);

  // A wide character takes two cells, also at the end of a row.
  const CHAR16 wide[] = {kIdeograph, u'b', 0};
  // The ideograph occupies columns 97 and 98, which puts the b in 99, the last column.
  DrawStringAt(97, 2, wide, 0x07);
  EXPECT_EQ(gTextScreen->Characters[2 * 100 + 97], kIdeograph);
  EXPECT_EQ(gTextScreen->Characters[2 * 100 + 99], u'b');
  const CHAR16 last[] = {kIdeograph, 0};
  // Columns 98 and 99 are the last two of the row, so the wide character just fits.
  DrawStringAt(98, 30, last, 0x07);
  EXPECT_EQ(gTextScreen->Characters[30 * 100 + 98], kIdeograph);
}

TEST_F(TextScreenTest, ColourCarriesOnToWrappedLines) {
  UINT16 lines = 0;
  // The nine visible characters would fit into 12 columns. The expected break shows that the
  // sequence's seven characters count as well: 7 + 4 = 11 fits, 7 + 9 = 16 does not.
  PoolPtr<CHAR16> wrapped(WrapText(u"\x1b[1;32maaaa bbbb", 12, &lines));
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(std::u16string(wrapped.get()), u"\x1b[1;32maaaa\n\x1b[1;32mbbbb\n");
  EXPECT_EQ(lines, 2);

  DrawTextBlock(0, 4, 12, 5, u"\x1b[1;32maaaa bbbb", 0x07);
  // The sequence repeated at the start of the second line only sets the colour; bbbb still begins
  // in column 0.
  EXPECT_EQ(BufferRow(5, 0, 4), u"bbbb");
  EXPECT_EQ(BufferAttribute(0, 5), 0x0A);  // bright green on black
}

// Each wrapped line ends in a line feed, the last one included, so Lines equals the number of line
// feeds in Wrapped and is 0 for empty text.
struct WrapCase {
  const char *Name;
  std::u16string Text;
  UINTN Width;
  std::u16string Wrapped;
  UINT16 Lines;
};

TEST_F(TextScreenTest, WrapTextBreaksAtBlanksAndAlwaysMovesOn) {
  const std::u16string ideographs = {kIdeograph, kIdeograph};
  // The blank at a break is dropped, and \r\n counts as one break, as does \r or \n alone. When
  // not even one character fits, one is still placed on each line, since otherwise the wrapping
  // would never end.
  const std::vector<WrapCase> cases = {
      {"long word", std::u16string(30, u'w'), 10, u"wwwwwwwwww\nwwwwwwwwww\nwwwwwwwwww\n", 3},
      {"two words", u"abc def", 5, u"abc\ndef\n", 2},
      {"fits", u"abc def", 7, u"abc def\n", 1},
      {"line breaks", u"ab\r\ncd\ref\ngh", 10, u"ab\ncd\nef\ngh\n", 4},
      {"empty", u"", 10, u"", 0},
      {"width 0", u"ab", 0, u"a\nb\n", 2},
      {"wide in width 1", ideographs, 1, std::u16string{kIdeograph, u'\n', kIdeograph, u'\n'}, 2},
  };
  for (const WrapCase &c : cases) {
    // Starts at a value that no case expects, so the empty text proves that a count of 0 is really
    // written.
    UINT16 lines = 0xFFFF;
    PoolPtr<CHAR16> wrapped(WrapText(c.Text.c_str(), c.Width, &lines));
    ASSERT_TRUE(wrapped) << c.Name;
    EXPECT_EQ(std::u16string(wrapped.get()), c.Wrapped) << c.Name;
    EXPECT_EQ(lines, c.Lines) << c.Name;
  }
}

TEST_F(TextScreenTest, EscapeSequenceParsesNumbersAndStopsAtTheEnd) {
  struct Case {
    std::u16string Text;
    UINTN Result;
    UINT8 First, Second, Last;
  };
  // Result is the index of the closing m, counted from the escape character at 0, or 0 for a
  // refusal. The final number always goes to Last, so a single 5 leaves First and Second absent.
  // Three digits wrap to a byte, 444 - 256 = 188, while four digits are refused.
  const std::vector<Case> cases = {
      {u"\x1b[1;33;44m", 9, 1, 33, 44},
      {u"\x1b[0;37mX", 6, 0, kNoEscapeNumber, 37},
      {u"\x1b[m", 2, kNoEscapeNumber, kNoEscapeNumber, kNoEscapeNumber},
      {u"\x1b[5m", 3, kNoEscapeNumber, kNoEscapeNumber, 5},
      {u"\x1b[1;33;444m", 10, 1, 33, 188},  // 444 does not fit a byte
      {u"\x1b[1;33;4444m", 0, 1, 33, kNoEscapeNumber},
      {u"[1;33;44m", 0, kNoEscapeNumber, kNoEscapeNumber, kNoEscapeNumber},
  };
  for (const Case &c : cases) {
    // Preset to the absent value, so a missing number compares equal whether the parser stores
    // that value or leaves the output alone.
    UINT8 first = kNoEscapeNumber, second = kNoEscapeNumber, last = kNoEscapeNumber;
    EXPECT_EQ(ParseAnsiEscapeSequence(c.Text.c_str(), &first, &second, &last), c.Result);
    if (c.Result == 0) continue;
    EXPECT_EQ(first, c.First);
    EXPECT_EQ(second, c.Second);
    EXPECT_EQ(last, c.Last);
  }
  // An unfinished sequence ends at the terminator: exactly sized storage.
  const std::unique_ptr<CHAR16[]> cut(new CHAR16[5]{0x1B, u'[', u'1', u'2', 0});
  UINT8 n = 0;
  EXPECT_EQ(ParseAnsiEscapeSequence(cut.get(), &n, &n, &n), 0u);
}

TEST_F(TextScreenTest, EscapeSequenceStrippedInBothForms) {
  struct Case {
    std::u16string Text, Stripped;
  };
  // The introducer may be the real escape character or the four characters \x1b spelled out.
  // Without either, as in the last case, the bracket is ordinary text.
  const std::vector<Case> cases = {
      {u"\\x1b[1;33;44mTitle", u"Title"},
      {u"abc\x1b[0;37m", u"abc"},
      {u"\x1b[1;31m\x1b[0;37mab\\x1b[1mc", u"abc"},
      {u"plain [m text", u"plain [m text"},
  };
  for (const Case &c : cases) {
    PoolPtr<CHAR16> stripped(StripEscapeSequences(c.Text.c_str()));
    ASSERT_TRUE(stripped);
    EXPECT_EQ(std::u16string(stripped.get()), c.Stripped);
  }
  EXPECT_EQ(StripEscapeSequences(nullptr), nullptr);
}

// On an 80 x 25 screen the planes have room beyond the screen: those cells
// must stay as they were whatever is drawn.
class ClippingTest : public TextScreenTest {
 protected:
  // The base SetUp has to run first: it allocates and clears the buffer and sets the full screen
  // size, which is then reduced. Cells from 80 * 25 = 2000 onwards receive a marker in both
  // planes.
  void SetUp() override {
    TextScreenTest::SetUp();
    gScreenColumns = 80;
    gScreenRows = 25;
    for (UINTN cell = 80 * 25; cell < kTextScreenCells; ++cell) {
      gTextScreen->Characters[cell] = u'#';
      gTextScreen->Attributes[cell] = 0x55;
    }
  }
  // Checks both planes, since a stray write may touch only the characters or only the colours.
  bool OutsideUntouched() const {
    for (UINTN cell = 80 * 25; cell < kTextScreenCells; ++cell) {
      if (gTextScreen->Characters[cell] != u'#' || gTextScreen->Attributes[cell] != 0x55) return false;
    }
    return true;
  }
};

TEST_F(ClippingTest, RectanglesStopBeforeTheLastRowAndColumn) {
  // A width of 80 from column 0 would reach column 79, but the fill stops at 78.
  FillRectangle(0, 0, 80, 3, 0x1F);
  EXPECT_EQ(BufferAttribute(78, 0), 0x1F);
  EXPECT_EQ(BufferAttribute(79, 0), kPlainTextAttribute);
  FillRectangle(10, 20, 5, 5, 0x2F);  // would end on row 24 of 25
  EXPECT_EQ(BufferAttribute(10, 23), 0x2F);
  EXPECT_EQ(BufferAttribute(10, 24), kPlainTextAttribute);
  FillRectangle(90, 5, 10, 2, 0x3F);
  FillRectangle(5, 40, 10, 2, 0x3F);
  // Reaches far beyond the right and bottom edges at once, so both extents have to be cut.
  FillRectangle(70, 20, 500, 500, 0x3F);
  DrawBox(60, 20, 40, 10, 0x4F, true, true);
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(ClippingTest, CharactersStringsAndTheMessageAreaStayOnScreen) {
  // Index 2000 is the first one past the screen and must be ignored; 1999 is the last cell and
  // must be drawn.
  DrawCharAtIndex(u'x', 80 * 25);
  DrawCharAtIndex(u'y', 80 * 25 - 1);
  EXPECT_EQ(gTextScreen->Characters[80 * 25 - 1], u'y');
  DrawStringAt(75, 24, u"runs past the end", 0x1F);
  DrawStringAt(0, 25, u"below", 0x1F);
  // Five cells remain from column 75; the rest of the string is dropped and does not continue
  // elsewhere.
  EXPECT_EQ(BufferRow(24, 75, 5), u"runs ");

  gPostMessageArea = PostMessageArea{};
  gPostMessageArea.Bottom = 25;  // one past the last row
  gPostMessageArea.Right = 100;
  DrawStringAt(0, 24, u"last row", 0);
  ScrollPostMessageArea();
  EXPECT_EQ(BufferRow(23, 0, 8), u"last row");
  EXPECT_EQ(BufferRow(24, 0, 8), Blanks(8));

  // More messages than the screen has rows, gathered before it was shown.
  gPostMessageArea = PostMessageArea{};
  gPostMessageArea.Bottom = 40;
  gPostMessageArea.Row = 30;
  // Thirty gathered rows moved down by 5 would end on row 34 of a 25-row screen.
  ShowPostMessageArea(5);
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(TextScreenTest, PostMessagesLeaveTheCallersTextAlone) {
  gPostMessageArea = PostMessageArea{};
  gPostMessageArea.Bottom = 24;
  gPostMessageArea.Right = 80;
  // A literal: any write into it would fault.
  static const CHAR16 *const kMessages[] = {u"first\r\nsecond", u"third", u"fourth"};
  for (const CHAR16 *message : kMessages) WritePostMessage(message, true);
  EXPECT_EQ(BufferRow(0, 0, 6), u"first ");
  EXPECT_EQ(BufferRow(1, 0, 6), u"second");
  EXPECT_EQ(BufferRow(2, 0, 6), u"third ");
  EXPECT_EQ(BufferRow(3, 0, 6), u"fourth");
  // The line break in the first message makes four rows out of three messages, so the next free
  // row is 4.
  EXPECT_EQ(gPostMessageArea.Row, 4u);
  EXPECT_TRUE(console_.Writes().empty()) << "not shown before the POST screen";

  // Shown below a three-row sign-on picture, and flushed.
  ShowPostMessageArea(3);
  // All rows move down by the picture's height of 3: row 0 becomes 3 and row 3 becomes 6.
  EXPECT_EQ(console_.Row(3, 0, 5), u"first");
  EXPECT_EQ(console_.Row(6, 0, 6), u"fourth");
  EXPECT_EQ(console_.Row(0, 0, 5), Blanks(5));

  // Wrapping at Right by characters, then scrolling once the area is full.
  WritePostMessage(std::u16string(85, u'z').c_str(), true);
  // Reading 81 cells includes column 80, which has to stay blank because Right is exclusive. The
  // other 85 - 80 = 5 characters go to the next row.
  EXPECT_EQ(BufferRow(7, 0, 81), std::u16string(80, u'z') + u" ");
  EXPECT_EQ(BufferRow(8, 0, 6), u"zzzzz ");
  // Puts the next row past Bottom, so the following message has to scroll the area before it can
  // be written on row 24.
  gPostMessageArea.Row = 25;
  WritePostMessage(u"at the bottom", true);
  EXPECT_EQ(console_.Row(24, 0, 13), u"at the bottom");
  EXPECT_EQ(console_.Row(5, 0, 6), u"fourth") << "scrolled up one row";
}

}  // namespace
