// The formatting that other drivers put in front of an option's text: a
// colour prefix ("[:C", a length, a text colour and a background colour
// before the visible text) and the markup form ("[:", fields, "]" at
// position 12) that turns a one-of question into a coloured text. Both are
// read with bounds: a text too short for its form is plain text, and a
// length field never reaches past the text's end.
#pragma once

#include "platform/uefi/types.h"

struct ColourPrefixText {
  const CHAR16 *Visible = nullptr;  // inside the option text, not terminated
  UINTN Length = 0;
  UINT32 TextColour = 0;
  UINT32 BackgroundColour = 0;
};

// The markup's kind letter: "N" keeps the normal look, anything else shows
// the text alone.
enum class MarkupKind : UINT8 {
  Normal = 1,
  TextOnly = 2,
};

inline constexpr UINT32 kMarkupRedColour = 0xFFFF0037;
inline constexpr UINT32 kMarkupPlainColour = 0xFFFFFFFF;
// At most this many characters of a markup text are read.
inline constexpr UINTN kMarkupTextLimit = 128;

struct MarkupText {
  MarkupKind Kind = MarkupKind::Normal;
  UINT32 Colour = kMarkupPlainColour;
  const CHAR16 *Text = nullptr;  // inside the option text, not terminated
  UINTN Length = 0;
};

// False (and out untouched) for NULL or a text without the whole prefix.
bool ParseColourPrefix(const CHAR16 *text, ColourPrefixText *out);
// "[:" at the start and "]" at position 12.
bool IsMarkupOption(const CHAR16 *text);
// False for a text that is not a markup option.
bool ParseMarkupOption(const CHAR16 *text, MarkupText *out);
// A list of exactly three options whose third is a markup option shows
// only the first two.
bool HasHiddenThirdOption(UINT32 count, const CHAR16 *thirdText);
