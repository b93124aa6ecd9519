// Widths of UTF-16 runs from the glyph cache of the drawing library: the
// advances summed in 16.16 fixed point, each glyph moved by a whole pixel
// where the hinting of its neighbours asks (the rounded difference of the
// glyph's left-side-bearing change and the previous one's right-side
// change). A surrogate pair counts as one character.
#pragma once

#include "platform/uefi/types.h"

class SkPaint;

// A paint set up to measure and draw UTF-16 text as these routines do.
void PrepareTextPaint(SkPaint &paint);

// The run's width in whole pixels (truncated).
INT32 MeasureTextWidth(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint);
// Characters up to and including the first at which the summed width
// reaches width; all of them when it never does.
UINTN TextFitChars(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint, INT32 width);
// Characters of the next line broken at white space (characters 1 to 32).
// A line never passes the first 0 or line feed, which it includes. Past
// the width in white space the line takes the whole run of it; inside a
// word other than the line's first it ends before that word; inside its
// first word it ends before the overflowing character, but takes at least
// one character.
UINTN TextFitWords(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint, INT32 width);

// The advance of each character of the run, in 16.16 fixed point, kerning
// adjustment included; the array has one entry per UTF-16 unit (the second
// unit of a pair gets 0). False without memory.
bool MeasureAdvances(const CHAR16 *start, const CHAR16 *end, const SkPaint &paint, INT32 *advances);
