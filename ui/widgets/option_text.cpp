#include "ui/widgets/option_text.h"

namespace {

// Positions in a colour prefix.
constexpr UINTN kPrefixLength = 4;      // two digits of the visible length
constexpr UINTN kPrefixTextColour = 7;  // eight digits
constexpr UINTN kPrefixBackground = 16;
constexpr UINTN kPrefixVisible = 25;
constexpr UINTN kColourDigits = 8;

// Positions in a markup option.
constexpr UINTN kMarkupKind = 2;
constexpr UINTN kMarkupLength = 4;
constexpr UINTN kMarkupColour = 7;
constexpr UINTN kMarkupClose = 12;
constexpr UINTN kMarkupText = 13;

// Only upper-case digits count; any other character is 0.
UINT32 HexDigit(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

UINT32 HexField(const CHAR16 *text, UINTN digits) {
  UINT32 value = 0;
  for (UINTN i = 0; i < digits; ++i) value = (value << 4) | HexDigit(text[i]);
  return value;
}

// The length of text up to limit characters.
UINTN BoundedLength(const CHAR16 *text, UINTN limit) {
  UINTN length = 0;
  while (length < limit && text[length] != 0) ++length;
  return length;
}

UINTN Smaller(UINTN a, UINTN b) { return a < b ? a : b; }

}  // namespace

bool ParseColourPrefix(const CHAR16 *text, ColourPrefixText *out) {
  if (text == nullptr || text[0] != u'[' || text[1] != u':' || text[2] != u'C') return false;
  if (BoundedLength(text, kPrefixVisible) < kPrefixVisible) return false;
  const UINTN wanted = HexField(text + kPrefixLength, 2);
  out->Visible = text + kPrefixVisible;
  out->Length = BoundedLength(out->Visible, wanted);
  out->TextColour = HexField(text + kPrefixTextColour, kColourDigits);
  out->BackgroundColour = HexField(text + kPrefixBackground, kColourDigits);
  return true;
}

bool IsMarkupOption(const CHAR16 *text) {
  if (text == nullptr || text[0] != u'[' || text[1] != u':') return false;
  return BoundedLength(text, kMarkupText) == kMarkupText && text[kMarkupClose] == u']';
}

bool ParseMarkupOption(const CHAR16 *text, MarkupText *out) {
  if (!IsMarkupOption(text)) return false;
  out->Kind = text[kMarkupKind] == u'N' ? MarkupKind::Normal : MarkupKind::TextOnly;
  out->Colour = text[kMarkupColour] == u'R' ? kMarkupRedColour : kMarkupPlainColour;
  out->Text = text + kMarkupText;
  const UINTN wanted = HexField(text + kMarkupLength, 2);
  out->Length = BoundedLength(out->Text, Smaller(wanted, kMarkupTextLimit));
  return true;
}

bool HasHiddenThirdOption(UINT32 count, const CHAR16 *thirdText) { return count == 3 && IsMarkupOption(thirdText); }
