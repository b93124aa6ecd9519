// Line breaking, block placement and the per-character drawing.
#include "ui/runtime/text/text_layout.h"

#include "SkCanvas.h"
#include "SkPaint.h"
#include "platform/memory.h"
#include "ui/runtime/text/colour_escape.h"
#include "ui/runtime/text/text_measure.h"

namespace {

// The caret is a line this many pixels tall rising from the baseline, whatever the text size.
constexpr float kCaretHeight = 16.0f;
// Turns 16.16 advances into pixels: 98304 becomes 1.5.
constexpr float kFixedToFloat = 1.0f / 65536.0f;

bool IsLineFeed(CHAR16 c) { return c == u'\n'; }
bool Multiline(WrapMode mode) { return mode == WrapMode::LinesAtWords || mode == WrapMode::LinesAtChars; }
bool AtChars(WrapMode mode) { return mode == WrapMode::OneLineAtChars || mode == WrapMode::LinesAtChars; }

// Cuts the fraction off, so a box 0.9 pixels wide has width 0 and counts as having none.
INT32 BoxWidth(const TextLayout &layout) { return static_cast<INT32>(layout.Box.Right - layout.Box.Left); }

// Units the line starting at pos takes, its closing white space or line feed included. Counting
// and drawing both step through here, so the block height agrees with the lines drawn as long as
// both use the same paint. The minimum of one keeps their loops moving forward.
UINTN NextLineLength(const TextLayout &layout, const SkPaint &paint, UINTN pos) {
  const CHAR16 *start = layout.Text.get() + pos;
  const CHAR16 *end = layout.Text.get() + layout.Length;
  const UINTN n = AtChars(layout.Wrap) ? TextFitChars(start, end, paint, BoxWidth(layout))
                                       : TextFitWords(start, end, paint, BoxWidth(layout));
  return n == 0 ? 1 : n;
}

// The end of the line's visible part: without a final line feed, or a
// final space when more text follows.
UINTN VisibleEnd(const TextLayout &layout, UINTN pos, UINTN lineEnd) {
  // An empty line has no last character; without this the read below would look at the line
  // before.
  if (lineEnd == pos) return lineEnd;
  const CHAR16 last = layout.Text[lineEnd - 1];
  if (IsLineFeed(last)) return lineEnd - 1;
  // The space at a break is left out so that it does not shift centred or right-aligned lines.
  // With "ab cd" broken after the space, lineEnd is 3 and the visible end 2; a space ending the
  // whole text stays.
  if (last == u' ' && lineEnd < layout.Length) return lineEnd - 1;
  return lineEnd;
}

// Appends a line, doubling the array from 16 entries up to kMaxTextLines. False means the limit is
// reached or memory ran out; the lines recorded so far stay valid and the caller stops.
bool RecordLine(TextLayout &layout, UINTN start, UINTN end, INT32 baseline) {
  if (layout.LineCount == layout.LineCapacity) {
    if (layout.LineCapacity >= kMaxTextLines) return false;
    const UINTN capacity = layout.LineCapacity == 0 ? 16 : layout.LineCapacity * 2;
    void *grown =
        ReallocatePoolCopy(layout.Lines.get(), layout.LineCapacity * sizeof(TextLine), capacity * sizeof(TextLine));
    if (grown == nullptr) return false;
    // The old block was handed to ReallocatePoolCopy, so it is let go here without being freed;
    // reset alone would free it.
    layout.Lines.release();
    layout.Lines.reset(static_cast<TextLine *>(grown));
    layout.LineCapacity = capacity;
  }
  layout.Lines[layout.LineCount++] = TextLine{start, end, baseline};
  return true;
}

// Draws and walks a layout, tracking the colour in effect.
class LineDrawer {
 public:
  // The paint is copied because colour changes are written into it; the caller's paint keeps its
  // colour. The layout is a reference, as the drawn lines are recorded in it.
  LineDrawer(TextLayout &layout, SkCanvas *canvas, const SkPaint &paint)
      : layout_(layout), canvas_(canvas), paint_(paint) {
    paint_.getFontMetrics(&metrics_);
  }

  // Places the block, then records and draws line by line until the text, the box or the line
  // array ends. Relies on TextLayoutDraw having set layout_.Paint to the same paint and having
  // ruled out an empty text.
  void Run() {
    const float lineHeight = TextLayoutLineHeight(layout_);
    const float boxHeight = layout_.Box.Bottom - layout_.Box.Top;
    const float block =
        Multiline(layout_.Wrap) ? lineHeight * static_cast<float>(TextLayoutCountLines(layout_)) : lineHeight;
    float drop = 0;
    // With a line height of 22 and three lines the block is 66; in a box 100 high it drops 34 for
    // Bottom and 17 for Centre. A block taller than the box gives a negative drop and starts above
    // it.
    if (layout_.Block == BlockAlign::Bottom) drop = boxHeight - block;
    if (layout_.Block == BlockAlign::Centre) drop = (boxHeight - block) * 0.5f;
    // The ascent is negative in Skia, so subtracting it moves down from the line's top: top 17 and
    // ascent -14 put the baseline at 31.
    float baseline = layout_.Box.Top + drop - metrics_.fAscent;
    UINTN pos = 0;
    while (pos < layout_.Length) {
      const UINTN lineEnd = pos + NextLineLength(layout_, paint_, pos);
      const UINTN visible = VisibleEnd(layout_, pos, lineEnd);
      if (!RecordLine(layout_, pos, visible, static_cast<INT32>(baseline))) break;
      DrawLine(pos, visible, lineEnd, baseline);
      pos = lineEnd;
      if (!Multiline(layout_.Wrap)) break;
      baseline += lineHeight;
      // The next line's top at or below the box's bottom does not fit.
      if (pos < layout_.Length && baseline + metrics_.fAscent >= layout_.Box.Bottom) break;
    }
    // A final line feed opens an empty line that the loop never visits. It is recorded here so
    // that hit tests and the caret can land on it. The pos test skips this when the loop stopped
    // early.
    if (Multiline(layout_.Wrap) && pos == layout_.Length && IsLineFeed(layout_.Text[layout_.Length - 1]) &&
        baseline + metrics_.fAscent < layout_.Box.Bottom) {
      RecordLine(layout_, pos, pos, static_cast<INT32>(baseline));
      if (layout_.CaretShown && layout_.CaretIndex == pos) DrawCaret(LineStartX(pos, pos), baseline);
    }
  }

 private:
  // Left edge of the run after alignment. In a box from 10 to 210 a run 50 wide starts at 85 when
  // centred and at 160 when right-aligned; a run wider than the box starts left of it.
  float LineStartX(UINTN start, UINTN end) const {
    const float width =
        static_cast<float>(MeasureTextWidth(layout_.Text.get() + start, layout_.Text.get() + end, paint_));
    const float boxWidth = layout_.Box.Right - layout_.Box.Left;
    if (layout_.Align == LineAlign::Centre) return layout_.Box.Left + (boxWidth - width) * 0.5f;
    if (layout_.Align == LineAlign::Right) return layout_.Box.Left + boxWidth - width;
    return layout_.Box.Left;
  }

  // Applies each change at or before index that has not been applied yet; of several at one index
  // the last wins. The position only moves forward, so characters and lines must be visited in
  // text order.
  void ApplyColoursUpTo(UINTN index) {
    if (layout_.IgnoreColours) return;
    while (colour_ < layout_.ColourCount && layout_.Colours[colour_].At <= index) {
      paint_.setColor(layout_.Colours[colour_].Colour);
      ++colour_;
    }
  }

  void DrawCaret(float x, float baseline) { canvas_->drawLine(x, baseline, x, baseline - kCaretHeight, caretPaint_); }

  bool CaretOnLine(UINTN pos, UINTN lineEnd) const {
    if (!layout_.CaretShown) return false;
    const UINTN caret = layout_.CaretIndex;
    // A caret at the break between two wrapped lines belongs to the second, whose pos it equals,
    // so it is not drawn twice.
    if (caret >= pos && caret < lineEnd) return true;
    // After the last character, unless a final line feed moves it down.
    return caret == lineEnd && lineEnd == layout_.Length && !IsLineFeed(layout_.Text[lineEnd - 1]);
  }

  void DrawLine(UINTN pos, UINTN visible, UINTN lineEnd, float baseline) {
    caretPaint_ = paint_;
    // The line lies wholly above the canvas. Its glyphs are skipped, but the walk still runs so
    // that colour changes carry over to the lines below.
    const bool aboveCanvas = baseline + metrics_.fDescent + metrics_.fLeading <= 0;
    float x = LineStartX(pos, visible);
    const UINTN count = visible - pos;
    // The extra entry keeps the allocation above zero bytes for an empty line, which still needs
    // its caret drawn.
    PoolPtr<INT32> advances = PoolPtr<INT32>::AllocateZero((count + 1) * sizeof(INT32));
    if (!advances) return;
    MeasureAdvances(layout_.Text.get() + pos, layout_.Text.get() + visible, paint_, advances.get());
    const bool caretHere = CaretOnLine(pos, lineEnd);
    float caretX = x;
    for (UINTN i = pos; i < visible; ++i) {
      ApplyColoursUpTo(i);
      if (caretHere && layout_.CaretIndex == i) caretX = x;
      const INT32 advance = advances[i - pos];
      CHAR16 c = layout_.Text[i];
      if (c == u'\t') {
        if (const std::optional<float> stop = TextLayoutTabStop(layout_, x - layout_.Box.Left)) {
          x = layout_.Box.Left + *stop;
          continue;
        }
      }
      if (c == u'\t' || c == u'\r') c = u' ';
      // MeasureAdvances gives the second unit of a pair 0. The high-surrogate test is needed as
      // well, since an ordinary character may be followed by one with no width.
      const bool pair = i + 1 < visible && advances[i + 1 - pos] == 0 && c >= 0xD800 && c <= 0xDBFF;
      if (!aboveCanvas) {
        if (pair)
          canvas_->drawText(layout_.Text.get() + i, 2 * sizeof(CHAR16), x, baseline, paint_);
        else
          canvas_->drawText(&c, sizeof(CHAR16), x, baseline, paint_);
      }
      x += static_cast<float>(advance) * kFixedToFloat;
      if (pair) ++i;
    }
    // Takes in changes that sit on the hidden final space or line feed, before the caret picks up
    // the colour reached at the line's end.
    ApplyColoursUpTo(lineEnd == 0 ? 0 : lineEnd - 1);
    if (caretHere) {
      // The caret stands on the hidden final character or after the text, where the loop never set
      // caretX: for "ab\n" and caret 2 it goes right after the b.
      if (layout_.CaretIndex >= visible) caretX = x;
      caretPaint_.setColor(paint_.getColor());
      DrawCaret(caretX, baseline);
    }
  }

  TextLayout &layout_;
  SkCanvas *canvas_ = nullptr;
  SkPaint paint_;
  SkPaint caretPaint_;
  SkPaint::FontMetrics metrics_{};
  // The next change to apply; kept from line to line.
  UINTN colour_ = 0;
};

}  // namespace

// Splits source into plain text and a list of colour changes. Both source and paint are kept by
// address, and counting and hit tests read the paint later, so it must outlive them.
void TextLayoutSetText(TextLayout &layout, const CHAR16 *source, UINTN length, const SkPaint *paint) {
  layout.Source = source;
  layout.SourceLength = length;
  layout.Paint = paint;
  layout.Text.reset();
  layout.Colours.reset();
  layout.Length = 0;
  layout.ColourCount = 0;
  layout.LineCount = 0;
  if (source == nullptr || length == 0) return;
  layout.Text = PoolPtr<CHAR16>::AllocateZero((length + 1) * sizeof(CHAR16));
  // At most one change every two characters of the source.
  layout.Colours = PoolPtr<ColourChange>::AllocateZero((length / 2 + 1) * sizeof(ColourChange));
  // Length is still 0 here, so after a failed allocation the layout acts as an empty text.
  if (!layout.Text || !layout.Colours) {
    layout.Text.reset();
    return;
  }
  UINTN out = 0;
  for (UINTN i = 0; i < length;) {
    const ColourEscape escape = MatchColourEscape(source + i, length - i);
    if (escape.Length == 0) {
      layout.Text[out++] = source[i++];
      continue;
    }
    // At counts stripped characters: a sequence after three visible characters is stored at 3,
    // however long earlier sequences were. Sequences that change no colour are still removed.
    if (escape.ChangesColour) layout.Colours[layout.ColourCount++] = ColourChange{out, escape.Colour};
    i += escape.Length;
  }
  layout.Length = out;
}

// Counts by breaking the whole text, even in the one-line modes, which is why Run takes a single
// line height for those itself.
UINTN TextLayoutCountLines(const TextLayout &layout) {
  if (BoxWidth(layout) <= 0 || layout.Length == 0 || layout.Paint == nullptr) return 0;
  UINTN lines = 0;
  for (UINTN pos = 0; pos < layout.Length && lines < kMaxTextLines; ++lines)
    pos += NextLineLength(layout, *layout.Paint, pos);
  return lines;
}

// Size 18 with spacing 1 and extra 4 gives 22.
float TextLayoutLineHeight(const TextLayout &layout) {
  const float size = layout.Paint != nullptr ? layout.Paint->getTextSize() : 0;
  return size * layout.LineSpacing + layout.LineExtra;
}

// Returns the first match, so the stops must rise. With stops 80 and 160, offset 79 gives 80,
// offset 80 gives 160 and offset 160 gives none.
std::optional<float> TextLayoutTabStop(const TextLayout &layout, float offset) {
  const UINTN count = layout.TabStopCount < kMaxTabStops ? layout.TabStopCount : kMaxTabStops;
  for (UINTN i = 0; i < count; ++i) {
    if (static_cast<float>(layout.TabStops[i]) > offset) return static_cast<float>(layout.TabStops[i]);
  }
  return std::nullopt;
}

float TextLayoutHeight(const TextLayout &layout) {
  return static_cast<float>(TextLayoutCountLines(layout)) * TextLayoutLineHeight(layout);
}

void TextLayoutDraw(TextLayout &layout, SkCanvas *canvas, const CHAR16 *source, UINTN length, const SkPaint &paint) {
  // Stripped again on every draw: an entry box edits its text in place.
  TextLayoutSetText(layout, source, length, &paint);
  layout.LineCount = 0;
  // Returning here leaves no recorded lines, so hit tests after it give 0.
  if (canvas == nullptr || BoxWidth(layout) <= 0 || layout.Length == 0) return;
  LineDrawer(layout, canvas, paint).Run();
}

// Adds characters until the width reaches x. With characters 10 wide and x at 15 on the first line
// it stops at offset 2, width 20: CharacterReached gives 2 and CharacterBefore 1.
UINTN TextLayoutHitTestLine(const TextLayout &layout, UINT32 kind, UINTN line, INT32 x) {
  if (line >= layout.LineCount || layout.Paint == nullptr) return 0;
  const TextLine &record = layout.Lines[line];
  const CHAR16 *text = layout.Text.get();
  UINTN at = record.Start;
  INT32 width = 0;
  while (at < record.End && width < x) {
    ++at;
    width = MeasureTextWidth(text + record.Start, text + at, *layout.Paint);
  }
  if (width == x) return at;
  if (kind == static_cast<UINT32>(HitKind::CharacterReached)) return at;
  if (kind == static_cast<UINT32>(HitKind::CharacterBefore)) return at > 0 ? at - 1 : 0;
  // Any other kind gets the offset only at a line feed or the text's end, and 0 elsewhere.
  if (at >= layout.Length || IsLineFeed(text[at])) return at;
  return 0;
}

// Compares the two edges around x. With edges at 10 and 20, x 14 gives the first and x 15 the
// second, as a tie goes to the later edge; x past the line gives its end.
UINTN TextLayoutNearestCaret(const TextLayout &layout, UINTN line, INT32 x) {
  if (line >= layout.LineCount || layout.Paint == nullptr) return 0;
  const TextLine &record = layout.Lines[line];
  const CHAR16 *text = layout.Text.get();
  UINTN at = record.Start;
  INT32 previous = 0;
  INT32 width = 0;
  while (at < record.End && width < x) {
    previous = width;
    ++at;
    width = MeasureTextWidth(text + record.Start, text + at, *layout.Paint);
  }
  if (at > record.Start && width > x && x - previous < width - x) return at - 1;
  return at;
}
