// Small string conversions that the text screens share: numbers typed or
// stored as text, two-digit fields of dates and times, and copies between
// ASCII and CHAR16 text.
#pragma once

#include "platform/uefi/types.h"

enum class NumberBase : UINT8 {
  Decimal = 10,
  Hexadecimal = 16,
  SignedDecimal = 32,  // decimal with an optional leading "-"
};

// The number at the start of text, read up to the first character that is
// not a digit of the base. 0 for any other base and for NULL; no overflow
// check. A negative number comes back as its two's complement.
UINT64 StrToNumber(const CHAR16 *text, NumberBase base);

// Room a FormatTwoDigits buffer needs, in characters.
inline constexpr UINTN kTwoDigitsBufferLength = 10;
// The value in decimal, with a leading "0" below 10; returns buffer.
CHAR16 *FormatTwoDigits(UINTN value, CHAR16 *buffer);

// A new CHAR16 copy with each byte widened; NULL for NULL or without pool.
CHAR16 *AsciiToUnicodeDup(const CHAR8 *text);
// A new ASCII copy of the low byte of each character; NULL for NULL or
// without pool.
CHAR8 *UnicodeToAsciiDup(const CHAR16 *text);
