// Setup values as the text a widget shows, and typed text read back: the
// conversions that entry boxes, option texts, switches, the date and time
// editors and the progress window share. Values are the raw little-endian
// bytes of the setup variable; every result is a new pool block owned by
// the caller.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"

// A decimal INT64 needs 20 characters and its terminator.
inline constexpr UINTN kDecimalTextCapacity = 21;

// The text of a value, or null for a format without a text (or when the
// allocation fails). Texts (Text, OneOf, Password, PlainText, Unformatted)
// are copied up to their terminator or the end of value, and always come
// back terminated; numbers, dates and times need their whole width.
CHAR16 *ValueToDisplayString(std::span<const UINT8> value, ValueFormat format, NumericDisplay display);

// The number typed into a numeric box: an INT64 for signed formats, a
// UINT64 for the others, as 64 bits; the caller judges it against the
// question's range. Empty when the text is no number of that display or
// overflows 64 bits (or is negative for an unsigned format). Decimal text
// may start with white space and a sign and ends at the first non-digit;
// hexadecimal text is digits only (an empty text is 0).
std::optional<UINT64> DisplayStringToNumber(const CHAR16 *text, ValueFormat format, NumericDisplay display);

// "HH:MM:SS", or "HH:MM" with shortForm or for ShortTime; null for other
// formats.
CHAR16 *TimeToDisplayString(const EFI_TIME &time, ValueFormat format, bool shortForm);

// Characters the value needs in a display: signed decimal counts a minus
// sign. The value 0 has no digits.
UINT16 GetValueDigitCount(UINT64 value, NumericDisplay display);

// The value of a numeric format as 64 bits: unsigned widths zero-extended,
// signed ones sign-extended. Empty for other formats or a short value.
std::optional<UINT64> ReadTypedValue(std::span<const UINT8> value, ValueFormat format);

// The decimal text of value into buffer (at least kDecimalTextCapacity).
void IntToDecimalText(INT64 value, CHAR16 *buffer);
void UIntToDecimalText(UINT64 value, CHAR16 *buffer);

// A hexadecimal text (digits 0-9, A-F, a-f; no prefix) as a number; empty
// for any other character or more than 16 significant digits.
std::optional<UINT64> HexTextToValue(const CHAR16 *text);
