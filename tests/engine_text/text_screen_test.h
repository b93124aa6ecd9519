// A powered-on machine with a console that keeps a picture of what it was
// told to show, and a font whose CJK characters are two cells wide, for
// the tests of the engine's text screen.
#pragma once

#include <string>
#include <vector>

#include "engine/forms/hii_strings.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "tests/firmware/firmware_test.h"

// One OutputString call: where it wrote, in which attribute, what.
struct ConsoleWrite {
  // The position and attribute are those in force before the text moves the cursor.
  UINTN Column = 0;
  UINTN Row = 0;
  UINTN Attribute = 0;
  std::u16string Text;
};

// Wide characters are the CJK ideographs only.
inline bool TestFontIsWide(CHAR16 c) { return c >= 0x4E00 && c <= 0x9FFF; }

// Stands in for the firmware console. Its static functions fill the protocol table and find their
// object again through Of. Each write is kept twice: as an entry in a list, which shows how much
// was sent, and in a picture of cells, which shows the result.
class ConsoleModel {
 public:
  static constexpr UINTN kColumns = 100;
  static constexpr UINTN kRows = 31;

  // Flag serves both Reset and EnableCursor, so a reset through the protocol reports success and
  // leaves the picture alone.
  ConsoleModel() {
    protocol_.Reset = Flag;
    protocol_.OutputString = OutputString;
    protocol_.TestString = TestString;
    protocol_.QueryMode = QueryMode;
    protocol_.SetMode = SetMode;
    protocol_.SetAttribute = SetAttribute;
    protocol_.ClearScreen = ClearScreen;
    protocol_.SetCursorPosition = SetCursorPosition;
    protocol_.EnableCursor = Flag;
    protocol_.Mode = &mode_;
    Clear();
  }
  // A copy's protocol_.Mode would still point at the mode_ of the object it was copied from.
  ConsoleModel(const ConsoleModel &) = delete;
  ConsoleModel &operator=(const ConsoleModel &) = delete;

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *Protocol() { return &protocol_; }

  // Cells are stored row after row, so a count beyond the end of the row continues into the next
  // one; the range must stay inside the picture.
  std::u16string Row(UINTN row, UINTN from = 0, UINTN count = kColumns) const {
    return std::u16string(&characters_[row * kColumns + from], count);
  }
  UINT8 AttributeAt(UINTN column, UINTN row) const { return attributes_[row * kColumns + column]; }
  const std::vector<ConsoleWrite> &Writes() const { return writes_; }
  // Empties the list only; the picture and the cursor stay as they are.
  void ForgetWrites() { writes_.clear(); }
  // Counts ClearScreen calls made through the protocol, not the clear done by the constructor.
  size_t Clears() const { return clears_; }

 private:
  // protocol_ is embedded in the model, so stepping back by its offset gives the model. This holds
  // only for a pointer obtained from Protocol().
  static ConsoleModel &Of(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *protocol) {
    return *reinterpret_cast<ConsoleModel *>(reinterpret_cast<char *>(protocol) - offsetof(ConsoleModel, protocol_));
  }
  static EFI_STATUS EFIAPI Flag(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, BOOLEAN) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI TestString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, const CHAR16 *) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI SetMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, UINTN) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI OutputString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, const CHAR16 *text) {
    ConsoleModel &m = Of(self);
    // Recorded before the loop below moves the cursor, so the entry keeps the starting position.
    m.writes_.push_back({static_cast<UINTN>(m.mode_.CursorColumn), static_cast<UINTN>(m.mode_.CursorRow),
                         static_cast<UINTN>(m.mode_.Attribute), std::u16string(text)});
    for (; *text != 0; ++text) {
      const UINTN index = m.mode_.CursorRow * kColumns + m.mode_.CursorColumn;
      // Text past the last row is dropped while the cursor moves on; the model does not scroll.
      // Line feeds get no special treatment and are stored like other characters.
      if (index < kColumns * kRows) {
        m.characters_[index] = *text;
        m.attributes_[index] = static_cast<UINT8>(m.mode_.Attribute);
      }
      // A wide character is stored in its first cell only; the second keeps what it held before.
      m.mode_.CursorColumn += TestFontIsWide(*text) ? 2 : 1;
      // Filling the last column moves the cursor to the next row at once. The test is >= because a
      // wide character in column 99 takes it to 101.
      if (m.mode_.CursorColumn >= static_cast<INT32>(kColumns)) {
        m.mode_.CursorColumn = 0;
        ++m.mode_.CursorRow;
      }
    }
    return EFI_SUCCESS;
  }
  // Reports the same size for whichever mode number is asked about.
  static EFI_STATUS EFIAPI QueryMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, UINTN, UINTN *columns, UINTN *rows) {
    *columns = kColumns;
    *rows = kRows;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetAttribute(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, UINTN attribute) {
    Of(self).mode_.Attribute = static_cast<INT32>(attribute);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ClearScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self) {
    ConsoleModel &m = Of(self);
    m.Clear();
    ++m.clears_;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetCursorPosition(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *self, UINTN column, UINTN row) {
    Of(self).mode_.CursorColumn = static_cast<INT32>(column);
    Of(self).mode_.CursorRow = static_cast<INT32>(row);
    return EFI_SUCCESS;
  }
  // Blank cells take the current attribute, so a colour set before ClearScreen becomes the
  // background of the picture.
  void Clear() {
    characters_.assign(kColumns * kRows, u' ');
    attributes_.assign(kColumns * kRows, static_cast<UINT8>(mode_.Attribute));
    mode_.CursorColumn = 0;
    mode_.CursorRow = 0;
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL protocol_{};
  SIMPLE_TEXT_OUTPUT_MODE mode_{};
  // Both planes are indexed by row * kColumns + column: column 2 of row 10 is cell 1002.
  std::vector<CHAR16> characters_;
  std::vector<UINT8> attributes_;
  std::vector<ConsoleWrite> writes_;
  size_t clears_ = 0;
};

// Glyph widths only: 16 pixels for a wide character, 8 for any other.
class TestFont {
 public:
  TestFont() { protocol_.GetGlyph = GetGlyph; }
  EFI_HII_FONT_PROTOCOL *Protocol() { return &protocol_; }

 private:
  static EFI_STATUS EFIAPI GetGlyph(const EFI_HII_FONT_PROTOCOL *, CHAR16 c, const EFI_FONT_DISPLAY_INFO *,
                                    EFI_IMAGE_OUTPUT **blt, UINTN *baseline) {
    // Each call allocates a new image, which the caller has to free. It carries no pixels, as only
    // its size is of use here.
    auto *image = static_cast<EFI_IMAGE_OUTPUT *>(AllocateZeroPool(sizeof(EFI_IMAGE_OUTPUT)));
    image->Width = TestFontIsWide(c) ? 16 : 8;
    image->Height = 19;
    *blt = image;
    // The baseline is an optional output and may be null.
    if (baseline != nullptr) *baseline = 15;
    return EFI_SUCCESS;
  }
  EFI_HII_FONT_PROTOCOL protocol_{};
};

// Points the engine's globals at the test machine, the console model and the test font, and gives
// each test fresh screen buffers of the largest size. Tests that want a smaller screen lower
// gScreenColumns and gScreenRows after this SetUp.
class TextScreenTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = ST();
    gBS = BS();
    gRT = RT();
    savedConOut_ = ST()->ConOut;
    // The original console is kept so that TearDown can put it back before the base class shuts
    // down.
    ST()->ConOut = console_.Protocol();
    gHiiFont = font_.Protocol();
    gScreenColumns = kTextScreenMaxColumns;
    gScreenRows = kTextScreenMaxRows;
    gTextScreen = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
    // The shadow stays zeroed here; only the active copy is cleared to a blank screen.
    gTextScreenShadow = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
    ClearTextScreenBuffer(*gTextScreen);
    // The range is global, so rows marked by an earlier test would otherwise be flushed in this
    // one.
    gDirtyRowFirst = kNoDirtyRow;
    gDirtyRowLast = kNoDirtyRow;
  }
  // The buffers and the width table go back to the pool before the base TearDown. The font and
  // console pointers are reset because both objects are members of the fixture and end with it.
  void TearDown() override {
    FreePoolAndNull(gTextScreen);
    FreePoolAndNull(gTextScreenShadow);
    FreeGlyphWidthTable();
    gHiiFont = nullptr;
    ST()->ConOut = savedConOut_;
    FirmwareTest::TearDown();
  }

  // The characters of cells from..from+count-1 of a row of the active copy.
  std::u16string BufferRow(UINTN row, UINTN from = 0, UINTN count = kTextScreenMaxColumns) const {
    // The row length is the current gScreenColumns, not the maximum, so on an 80-column screen row
    // 1 starts at cell 80.
    return std::u16string(&gTextScreen->Characters[row * gScreenColumns + from], count);
  }
  UINT8 BufferAttribute(UINTN column, UINTN row) const {
    return gTextScreen->Attributes[row * gScreenColumns + column];
  }
  // Everything the console was sent since the last look.
  size_t CharactersWritten() const {
    size_t count = 0;
    for (const ConsoleWrite &write : console_.Writes()) count += write.Text.size();
    return count;
  }

  ConsoleModel console_;
  TestFont font_;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *savedConOut_ = nullptr;
};
