#include "ui/runtime/text/colour_escape.h"

#include "platform/memory.h"
#include "resources/theme/theme.h"

namespace {

constexpr CHAR16 kEscape = 0x1B;
constexpr CHAR16 kWrittenOutEscape[] = u"\\x1b";
constexpr UINTN kWrittenOutLength = 4;
// The "m" must stand within this many characters after the bracket.
constexpr UINTN kLongestBody = 8;
constexpr UINTN kColourField = 1;  // between the first and the second ";"

struct CodeColour {
  UINT32 Code;
  UINT32 Argb;
};

// Yellow (44) is what texts mark their warnings with: the theme's warning
// colour, so that it matches every other warning on the screen.
constexpr CodeColour kColours[] = {
    {30, 0xFF000000}, {31, 0xFFFF0037}, {32, 0xFF178918},     {33, 0xFFFFF100}, {34, 0xFF5BEBE5}, {35, 0xFFF421CC},
    {36, 0xFF08E0E0}, {37, 0xFF9E9E9E}, {38, 0xFF101010},     {39, 0xFF1010FF}, {40, 0xFF10FF10}, {41, 0xFF10FFFF},
    {42, 0xFFFF1010}, {43, 0xFFFF10F0}, {44, theme::Warning}, {45, 0xFFFFFFFF},
};
constexpr UINT32 kOtherColour = 0xFF000000;

// Characters of the introducer at text[0]: the escape and "[", or the
// written-out escape and "["; 0 for none.
UINTN IntroducerLength(const CHAR16 *text, UINTN remaining) {
  if (remaining >= 2 && text[0] == kEscape && text[1] == u'[') return 2;
  if (remaining >= kWrittenOutLength + 1 &&
      CompareMem(text, kWrittenOutEscape, kWrittenOutLength * sizeof(CHAR16)) == 0 && text[kWrittenOutLength] == u'[')
    return kWrittenOutLength + 1;
  return 0;
}

}  // namespace

UINT32 ColourOfCode(UINT32 code) {
  for (const CodeColour &c : kColours) {
    if (c.Code == code) return c.Argb;
  }
  return kOtherColour;
}

ColourEscape MatchColourEscape(const CHAR16 *text, UINTN remaining) {
  ColourEscape escape;
  const UINTN start = IntroducerLength(text, remaining);
  if (start == 0) return escape;
  UINTN field = 0;
  UINT32 value = 0;
  UINT32 colourCode = 0;
  for (UINTN i = start; i < remaining && i <= start + kLongestBody; ++i) {
    const CHAR16 c = text[i];
    if (c == u'm') {
      if (field == kColourField) colourCode = value;
      escape.Length = i + 1;
      escape.ChangesColour = field >= 2;
      escape.Colour = ColourOfCode(colourCode);
      return escape;
    }
    if (c == u';') {
      if (field == kColourField) colourCode = value;
      ++field;
      value = 0;
      continue;
    }
    if (c < u'0' || c > u'9') return escape;
    value = value * 10 + static_cast<UINT32>(c - u'0');
  }
  return escape;
}

PoolPtr<CHAR16> StripColourEscapes(const CHAR16 *text, UINTN length, UINTN *strippedLength) {
  PoolPtr<CHAR16> copy = PoolPtr<CHAR16>::AllocateZero((length + 1) * sizeof(CHAR16));
  *strippedLength = 0;
  if (!copy) return copy;
  UINTN out = 0;
  for (UINTN i = 0; i < length;) {
    const ColourEscape escape = MatchColourEscape(text + i, length - i);
    if (escape.Length != 0) {
      i += escape.Length;
      continue;
    }
    copy[out++] = text[i++];
  }
  *strippedLength = out;
  return copy;
}
