// Laying out and drawing a text in a box: one line or several, broken at
// white space or at any character, the block placed at the top, the middle
// or the bottom of the box, each line aligned left, centred or right, with
// colour sequences turned into colour changes and an optional caret. The
// lines of the last draw are kept for hit testing. Tab stops set out
// columns. Labels, entry boxes and text areas all draw through here.
#pragma once

#include <array>
#include <optional>

#include "platform/pool.h"
#include "platform/uefi/types.h"

class SkCanvas;
class SkPaint;

enum class WrapMode : UINT8 {
  OneLineAtWords = 0,
  LinesAtWords = 1,
  OneLineAtChars = 2,
  LinesAtChars = 3,
};

enum class BlockAlign : UINT8 { Top = 0, Centre = 1, Bottom = 2 };
enum class LineAlign : UINT8 { Left = 0, Centre = 1, Right = 2 };

// What a hit test returns when x falls inside a character.
enum class HitKind : UINT32 { CharacterReached = 3, CharacterBefore = 4 };

struct TextBox {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
};

// A laid-out line: [Start, End) of the stripped text without a final line
// feed (or a final space when more text follows), and its baseline.
struct TextLine {
  UINTN Start = 0;
  UINTN End = 0;
  INT32 Baseline = 0;
};

struct ColourChange {
  UINTN At = 0;  // index into the stripped text
  UINT32 Colour = 0;
};

// Texts that would need more lines than this in one box stop there.
inline constexpr UINTN kMaxTextLines = 4096;
inline constexpr UINTN kMaxTabStops = 4;

struct TextLayout {
  TextBox Box;
  float LineSpacing = 1.0f;
  float LineExtra = 4.0f;
  WrapMode Wrap = WrapMode::LinesAtWords;
  BlockAlign Block = BlockAlign::Top;
  LineAlign Align = LineAlign::Left;
  bool CaretShown = false;
  UINT16 CaretIndex = 0;
  // Draws everything in the paint's colour (a text's shadow).
  bool IgnoreColours = false;
  // Columns: pixels from the box's left edge, rising. A tab moves the pen
  // to the first stop past it; without one it is a space.
  std::array<INT32, kMaxTabStops> TabStops = {};
  UINTN TabStopCount = 0;

  // The text without its colour sequences (owned), and where they were.
  PoolPtr<CHAR16> Text;
  UINTN Length = 0;
  PoolPtr<ColourChange> Colours;
  UINTN ColourCount = 0;
  // The caller's text, not owned and never written.
  const CHAR16 *Source = nullptr;
  UINTN SourceLength = 0;
  const SkPaint *Paint = nullptr;

  // The lines of the last draw; they grow as needed.
  PoolPtr<TextLine> Lines;
  UINTN LineCount = 0;
  UINTN LineCapacity = 0;
};

void TextLayoutSetText(TextLayout &layout, const CHAR16 *source, UINTN length, const SkPaint *paint);
// Lines of the stripped text in the box's width (0 when it is not positive).
UINTN TextLayoutCountLines(const TextLayout &layout);
float TextLayoutLineHeight(const TextLayout &layout);
// The first tab stop past offset (pixels from the box's left edge), or
// none: the tab is then a space.
std::optional<float> TextLayoutTabStop(const TextLayout &layout, float offset);
// Lines x line height.
float TextLayoutHeight(const TextLayout &layout);
// Draws source (stripped anew, as it may have changed in place) with paint
// onto canvas; nothing when the box has no width or the text no length.
void TextLayoutDraw(TextLayout &layout, SkCanvas *canvas, const CHAR16 *source, UINTN length, const SkPaint &paint);
// The offset in the stripped text reached on a recorded line at x pixels
// from its start; see HitKind for x inside a character.
UINTN TextLayoutHitTestLine(const TextLayout &layout, UINT32 kind, UINTN line, INT32 x);
// The character edge of a recorded line nearest to x.
UINTN TextLayoutNearestCaret(const TextLayout &layout, UINTN line, INT32 x);
