// The glyph-cache walk behind every text width.
#include "ui/runtime/text/text_measure.h"

#include "SkGlyphCache.h"
#include "SkPaint.h"

namespace {

constexpr INT32 kFixedOne = 1 << 16;

bool IsHighSurrogate(CHAR16 c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(CHAR16 c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Leaves out 0, which ends a line by its own test, but takes in tab, carriage return and line
// feed.
bool IsWhite(CHAR16 c) { return c >= 1 && c <= 32; }

// Walks the characters of a run, giving each its advance in 16.16.
class GlyphWalk {
 public:
  // One walk must cover a run from its start, because each advance depends on the glyph before it.
  GlyphWalk(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint)
      : cache_(paint, nullptr, nullptr), at_(start), end_(end) {}

  bool Done() const { return at_ >= end_; }
  const CHAR16 *At() const { return at_; }
  // Units of the current character (2 for a surrogate pair).
  UINTN Units() const { return IsHighSurrogate(at_[0]) && at_ + 1 < end_ && IsLowSurrogate(at_[1]) ? 2 : 1; }

  // The current character's advance, then moves past it.
  INT32 Next() {
    const UINTN units = Units();
    SkUnichar code = at_[0];
    // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (units == 2) code = 0x10000 + ((at_[0] - 0xD800) << 10) + (at_[1] - 0xDC00);
    at_ += units;
    const SkGlyph &glyph = cache_->getUnicharMetrics(code);
    INT32 advance = SkFloatToFixed(glyph.fAdvanceX);
    // The deltas are in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel. A
    // difference of 50 adds one pixel, 20 adds none. The first glyph has no neighbour and is left
    // alone.
    if (!first_) advance += ((glyph.fLsbDelta - previousRsb_ + 32) >> 6) * kFixedOne;
    previousRsb_ = glyph.fRsbDelta;
    first_ = false;
    return advance;
  }

 private:
  SkAutoGlyphCache cache_;
  const CHAR16 *at_ = nullptr;
  const CHAR16 *end_ = nullptr;
  int previousRsb_ = 0;
  bool first_ = true;
};

}  // namespace

// The encoding must be set before drawing, as drawText is handed UTF-16 units with their size in
// bytes.
void PrepareTextPaint(SkPaint &paint) {
  paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
  paint.setDevKernText(true);
  paint.setAntiAlias(true);
}

INT32 MeasureTextWidth(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint) {
  if (start == nullptr || end <= start) return 0;
  GlyphWalk walk(start, end, paint);
  // Summed in 64 bits: in 16.16 a 32-bit sum would overflow at 32768 pixels.
  INT64 sum = 0;
  while (!walk.Done()) sum += walk.Next();
  return static_cast<INT32>(sum >> 16);
}

UINTN TextFitChars(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint, INT32 width) {
  if (start == nullptr || end <= start) return 0;
  const INT64 limit = static_cast<INT64>(width) * kFixedOne;
  GlyphWalk walk(start, end, paint);
  INT64 sum = 0;
  while (!walk.Done()) {
    sum += walk.Next();
    // Reaching the width exactly ends the line too: with characters 10 wide and width 20 it takes
    // two, with width 25 three. A surrogate pair is never split, since the walk moves past it
    // whole.
    if (sum >= limit) break;
  }
  return static_cast<UINTN>(walk.At() - start);
}

// With characters 10 wide, "aa bb" in width 35 overflows at the first b and ends before that word,
// giving 3. Width 25 overflows in the space and also gives 3; width 15 overflows in the first word
// and gives 1.
UINTN TextFitWords(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint, INT32 width) {
  if (start == nullptr || end <= start) return 0;
  const INT64 limit = static_cast<INT64>(width) * kFixedOne;
  GlyphWalk walk(start, end, paint);
  INT64 sum = 0;
  const CHAR16 *wordStart = start;
  bool firstWord = true;
  bool previousWhite = false;
  while (!walk.Done()) {
    const CHAR16 *here = walk.At();
    const CHAR16 c = *here;
    // Tested before measuring, so the ending character adds no width and cannot push the line
    // over.
    if (c == 0 || c == u'\n') return static_cast<UINTN>(here - start) + 1;
    const bool white = IsWhite(c);
    // A word starts where white space ends. Leading white space therefore makes the word after it
    // count as a later one, and the line may break before it.
    if (!white && previousWhite) {
      wordStart = here;
      firstWord = false;
    }
    previousWhite = white;
    sum += walk.Next();
    // Unlike in TextFitChars, a line that fills the width exactly goes on.
    if (sum <= limit) continue;
    if (white) {
      // Take the whole run of white space, and the line feed ending it.
      const CHAR16 *p = walk.At();
      while (p < end && IsWhite(*p) && *p != u'\n') ++p;
      if (p < end && *p == u'\n') ++p;
      return static_cast<UINTN>(p - start);
    }
    if (!firstWord) return static_cast<UINTN>(wordStart - start);
    const UINTN before = static_cast<UINTN>(here - start);
    // Nothing precedes the overflowing character, so it is taken whole, both units of a pair
    // included, to keep the caller advancing.
    return before > 0 ? before : static_cast<UINTN>(walk.At() - start);
  }
  return static_cast<UINTN>(end - start);
}

// Entries are indexed by UTF-16 unit, so advances needs room for end - start of them. An empty run
// writes nothing.
bool MeasureAdvances(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint, INT32 *advances) {
  if (start == nullptr || end <= start) return true;
  GlyphWalk walk(start, end, paint);
  while (!walk.Done()) {
    const UINTN index = static_cast<UINTN>(walk.At() - start);
    const UINTN units = walk.Units();
    advances[index] = walk.Next();
    if (units == 2) advances[index + 1] = 0;
  }
  return true;
}
