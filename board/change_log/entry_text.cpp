/*
 * Formats the pieces of a change line and its time stamp into buffers from the pool, which the
 * caller owns through the returned PoolPtr. Numbers are first cut to the width of their question
 * and then printed in its display form. A failed allocation comes back as an empty pointer, so
 * callers must test the result.
 */
#include "board/change_log/entry_text.h"

#include "platform/memory.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {

constexpr CHAR16 kEntryFormat[] = u"%s [%s]->[%s]";
// The characters of the line besides its three texts: " [", "]->[", "]".
constexpr UINTN kEntryFixedCharacters = 7;
constexpr CHAR16 kStampFormat[] = u"[%02d/%02d/%02d %02d:%02d:%02d]";
// "[", a year of up to five digits, fifteen more, "]" and the terminator.
constexpr UINTN kStampCharacters = 1 + 5 + 15 + 1 + 1;
// The 20 digits of the largest 64-bit number, a sign and the terminator.
constexpr UINTN kNumberCharacters = 22;
constexpr UINT32 kBitsPerByte = 8;

// Width 2 gives 0xFFFF. Width 8 is handled apart because shifting a 64-bit value by 64 is
// undefined.
UINT64 WidthMask(UINT32 width) {
  return width >= sizeof(UINT64) ? ~UINT64{0} : (UINT64{1} << (width * kBitsPerByte)) - 1;
}

// Moves the value's sign bit up to bit 63 and lets the signed shift copy it down: 0xFF of width 1
// goes up by 56 bits and comes back as -1. The width must not be 0.
INT64 SignExtend(UINT64 value, UINT32 width) {
  if (width >= sizeof(UINT64)) return static_cast<INT64>(value);
  const UINT32 unused = (sizeof(UINT64) - width) * kBitsPerByte;
  return static_cast<INT64>(value << unused) >> unused;
}

// Unsigned decimal of all 64 bits, which the print's "%d" would sign.
void PutUnsigned(CHAR16 *out, UINT64 value) {
  CHAR16 digits[kNumberCharacters] = {};
  UINTN count = 0;
  // Runs at least once, so 0 gives "0". The digits come out last first and are reversed below.
  do {
    digits[count++] = static_cast<CHAR16>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (UINTN i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  out[count] = 0;
}

}  // namespace

void TrimSpaces(CHAR16 *text) {
  if (text == nullptr) return;
  UINTN start = 0;
  while (text[start] == u' ') ++start;
  UINTN length = StrLen(text + start);
  while (length > 0 && text[start + length - 1] == u' ') --length;
  CopyMem(text, text + start, length * sizeof(CHAR16));
  text[length] = 0;
}

PoolPtr<CHAR16> FormatNumericValue(UINT64 value, UINT32 width, NumericDisplay display) {
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(kNumberCharacters * sizeof(CHAR16));
  if (!text) return text;
  const UINT64 bits = value & WidthMask(width);
  switch (display) {
    case NumericDisplay::Hexadecimal:
      UnicodeSPrint(text.get(), kNumberCharacters, u"%lx", bits);
      break;
    case NumericDisplay::UnsignedDecimal:
      PutUnsigned(text.get(), bits);
      break;
    // Any other display value is also printed as signed decimal.
    default:
      UnicodeSPrint(text.get(), kNumberCharacters, u"%ld", SignExtend(bits, width));
      break;
  }
  return text;
}

PoolPtr<CHAR16> FormatChangeEntry(const CHAR16 *prompt, const CHAR16 *oldValue, const CHAR16 *newValue) {
  const CHAR16 *texts[] = {prompt != nullptr ? prompt : u"", oldValue != nullptr ? oldValue : u"",
                           newValue != nullptr ? newValue : u""};
  // "Fan", "On" and "Off" need 3 + 2 + 3 + 7 + 1 = 16 characters for "Fan [On]->[Off]" and its
  // terminator.
  const UINTN characters = StrLen(texts[0]) + StrLen(texts[1]) + StrLen(texts[2]) + kEntryFixedCharacters + 1;
  PoolPtr<CHAR16> entry = PoolPtr<CHAR16>::AllocateZero(characters * sizeof(CHAR16));
  if (entry) UnicodeSPrint(entry.get(), characters, kEntryFormat, texts[0], texts[1], texts[2]);
  return entry;
}

PoolPtr<CHAR16> FormatChangeStamp(const EFI_TIME &time) {
  PoolPtr<CHAR16> stamp = PoolPtr<CHAR16>::AllocateZero(kStampCharacters * sizeof(CHAR16));
  if (stamp) {
    UnicodeSPrint(stamp.get(), kStampCharacters, kStampFormat, INT32{time.Year}, INT32{time.Month}, INT32{time.Day},
                  INT32{time.Hour}, INT32{time.Minute}, INT32{time.Second});
  }
  return stamp;
}
