#include "engine/forms/text/text_conversions.h"

#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {

// The value of c as a digit of base, or -1.
int DigitValue(CHAR16 c, NumberBase base) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (base != NumberBase::Hexadecimal) return -1;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

UINT64 StrToNumber(const CHAR16 *text, NumberBase base) {
  if (text == nullptr) return 0;
  UINT64 radix = 0;
  bool negative = false;
  switch (base) {
    case NumberBase::Decimal:
      radix = 10;
      break;
    case NumberBase::Hexadecimal:
      radix = 16;
      break;
    case NumberBase::SignedDecimal:
      radix = 10;
      if (*text == u'-') {
        negative = true;
        ++text;
      }
      break;
    default:
      return 0;
  }
  UINT64 value = 0;
  for (int digit = DigitValue(*text, base); digit >= 0; digit = DigitValue(*++text, base)) {
    value = value * radix + static_cast<UINT64>(digit);
  }
  return negative ? UINT64{0} - value : value;
}

CHAR16 *FormatTwoDigits(UINTN value, CHAR16 *buffer) {
  UnicodeSPrint(buffer, kTwoDigitsBufferLength, value > 9 ? u"%d" : u"0%d", static_cast<int>(value));
  return buffer;
}

CHAR16 *AsciiToUnicodeDup(const CHAR8 *text) {
  if (text == nullptr) return nullptr;
  const UINTN length = AsciiStrLen(text);
  auto *copy = static_cast<CHAR16 *>(AllocateZeroPool((length + 1) * sizeof(CHAR16)));
  if (copy == nullptr) return nullptr;
  for (UINTN i = 0; i < length; ++i) copy[i] = static_cast<UINT8>(text[i]);
  return copy;
}

CHAR8 *UnicodeToAsciiDup(const CHAR16 *text) {
  if (text == nullptr) return nullptr;
  const UINTN length = StrLen(text);
  auto *copy = static_cast<CHAR8 *>(AllocateZeroPool(length + 1));
  if (copy == nullptr) return nullptr;
  for (UINTN i = 0; i < length; ++i) copy[i] = static_cast<CHAR8>(text[i] & 0xFF);
  return copy;
}
