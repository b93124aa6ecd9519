// Colour escape sequences inside texts shown in text mode: the escape
// character, "[", then up to three numbers separated by ";" and a final
// "m", as in "\x1b[1;33;44m".
#pragma once

#include "platform/uefi/types.h"

inline constexpr CHAR16 kEscapeCharacter = 0x1B;
// A number that the sequence did not give.
inline constexpr UINT8 kNoEscapeNumber = 0xFF;

// The index of the closing "m" when the text starts with a sequence whose
// "m" stands at index 10 at the latest, else 0. "\x1b[m" gives 2 and sets
// no number. The first and second numbers are those before the first and
// the second ";", the last one the number before the "m".
UINTN ParseAnsiEscapeSequence(const CHAR16 *text, UINT8 *first, UINT8 *second, UINT8 *last);
