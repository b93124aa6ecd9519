// The value text conversions. Digits are written here rather than through
// the formatted print, so each buffer is sized by the text it receives.
#include "ui/runtime/setup/value_text.h"

#include "platform/memory.h"
#include "platform/pool.h"

namespace {

constexpr UINTN kHexTextCapacity = 17;   // 16 digits
constexpr UINTN kDateTextCapacity = 11;  // "MM/DD/YYYY"
constexpr UINTN kTimeTextCapacity = 9;   // "HH:MM:SS"
constexpr UINTN kShortTimeCapacity = 6;  // "HH:MM"
constexpr UINT32 kMaxHexDigits = 16;

bool IsTextFormat(ValueFormat format) {
  return format == ValueFormat::Text || format == ValueFormat::OneOf || format == ValueFormat::Password ||
         format == ValueFormat::PlainText || format == ValueFormat::Unformatted;
}

CHAR16 *NewText(UINTN capacity) { return static_cast<CHAR16 *>(AllocateZeroPool(capacity * sizeof(CHAR16))); }

// Writes value as exactly digits decimal digits at out; returns past them.
CHAR16 *PutDigits(CHAR16 *out, UINT32 value, UINT32 digits) {
  for (UINT32 index = digits; index > 0; --index) {
    out[index - 1] = static_cast<CHAR16>(u'0' + value % 10);
    value /= 10;
  }
  return out + digits;
}

void UIntToHexText(UINT64 value, CHAR16 *buffer) {
  static constexpr CHAR16 kDigits[] = u"0123456789ABCDEF";
  CHAR16 reversed[kHexTextCapacity] = {};
  UINTN count = 0;
  do {
    reversed[count++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  for (UINTN index = 0; index < count; ++index) buffer[index] = reversed[count - 1 - index];
  buffer[count] = 0;
}

int HexDigitValue(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool IsWhiteSpace(CHAR16 c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The text of a numeric value by display; empty text for an unknown display.
CHAR16 *NumberText(UINT64 bits, ValueFormat format, NumericDisplay display) {
  CHAR16 *text = NewText(kDecimalTextCapacity);
  if (text == nullptr) return nullptr;
  switch (display) {
    case NumericDisplay::SignedDecimal:
      IntToDecimalText(static_cast<INT64>(bits), text);
      break;
    case NumericDisplay::UnsignedDecimal:
      UIntToDecimalText(bits, text);
      break;
    case NumericDisplay::Hexadecimal: {
      // A negative value shows the bits of its own width, not of 64.
      UINT32 width = NumericFormatWidth(format);
      if (width < sizeof(UINT64)) bits &= (UINT64{1} << (width * 8)) - 1;
      UIntToHexText(bits, text);
      break;
    }
  }
  return text;
}

}  // namespace

void UIntToDecimalText(UINT64 value, CHAR16 *buffer) {
  CHAR16 reversed[kDecimalTextCapacity] = {};
  UINTN count = 0;
  do {
    reversed[count++] = static_cast<CHAR16>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (UINTN index = 0; index < count; ++index) buffer[index] = reversed[count - 1 - index];
  buffer[count] = 0;
}

void IntToDecimalText(INT64 value, CHAR16 *buffer) {
  if (value >= 0) {
    UIntToDecimalText(static_cast<UINT64>(value), buffer);
    return;
  }
  buffer[0] = u'-';
  // The magnitude of the most negative value only fits unsigned.
  UIntToDecimalText(UINT64{0} - static_cast<UINT64>(value), buffer + 1);
}

std::optional<UINT64> ReadTypedValue(std::span<const UINT8> value, ValueFormat format) {
  UINT32 width = NumericFormatWidth(format);
  if (width == 0 || value.size() < width) return std::nullopt;
  UINT64 bits = 0;
  CopyMem(&bits, value.data(), width);
  if (IsSignedFormat(format) && width < sizeof(UINT64)) {
    UINT64 signBit = UINT64{1} << (width * 8 - 1);
    if ((bits & signBit) != 0) bits |= ~((signBit << 1) - 1);
  }
  return bits;
}

CHAR16 *ValueToDisplayString(std::span<const UINT8> value, ValueFormat format, NumericDisplay display) {
  if (IsNumericFormat(format)) {
    std::optional<UINT64> bits = ReadTypedValue(value, format);
    return bits ? NumberText(*bits, format, display) : nullptr;
  }
  if (IsTextFormat(format)) {
    UINTN characters = value.size() / sizeof(CHAR16);
    UINTN length = 0;
    while (length < characters) {
      CHAR16 c;
      CopyMem(&c, value.data() + length * sizeof(CHAR16), sizeof(c));
      if (c == 0) break;
      ++length;
    }
    CHAR16 *text = NewText(length + 1);
    if (text != nullptr && length != 0) CopyMem(text, value.data(), length * sizeof(CHAR16));
    return text;
  }
  switch (format) {
    case ValueFormat::Boolean: {
      if (value.empty()) return nullptr;
      CHAR16 *text = NewText(2);
      if (text != nullptr) text[0] = value[0] != 0 ? u'1' : u'0';
      return text;
    }
    case ValueFormat::Date: {
      if (value.size() < sizeof(EFI_TIME)) return nullptr;
      EFI_TIME time;
      CopyMem(&time, value.data(), sizeof(time));
      CHAR16 *text = NewText(kDateTextCapacity);
      if (text == nullptr) return nullptr;
      CHAR16 *out = PutDigits(text, time.Month, 2);
      *out++ = u'/';
      out = PutDigits(out, time.Day, 2);
      *out++ = u'/';
      PutDigits(out, time.Year % 10000, 4);
      return text;
    }
    case ValueFormat::Time:
    case ValueFormat::ShortTime: {
      if (value.size() < sizeof(EFI_TIME)) return nullptr;
      EFI_TIME time;
      CopyMem(&time, value.data(), sizeof(time));
      return TimeToDisplayString(time, format, false);
    }
    default:
      return nullptr;
  }
}

CHAR16 *TimeToDisplayString(const EFI_TIME &time, ValueFormat format, bool shortForm) {
  if (format != ValueFormat::Time && format != ValueFormat::ShortTime) return nullptr;
  bool withSeconds = format == ValueFormat::Time && !shortForm;
  CHAR16 *text = NewText(withSeconds ? kTimeTextCapacity : kShortTimeCapacity);
  if (text == nullptr) return nullptr;
  CHAR16 *out = PutDigits(text, time.Hour % 100, 2);
  *out++ = u':';
  out = PutDigits(out, time.Minute % 100, 2);
  if (withSeconds) {
    *out++ = u':';
    PutDigits(out, time.Second % 100, 2);
  }
  return text;
}

UINT16 GetValueDigitCount(UINT64 value, NumericDisplay display) {
  if (value == 0) return 0;
  UINT16 count = 0;
  switch (display) {
    case NumericDisplay::SignedDecimal: {
      auto signedValue = static_cast<INT64>(value);
      UINT64 magnitude = signedValue < 0 ? UINT64{0} - value : value;
      if (signedValue < 0) ++count;
      for (; magnitude != 0; magnitude /= 10) ++count;
      return count;
    }
    case NumericDisplay::UnsignedDecimal:
      for (; value != 0; value /= 10) ++count;
      return count;
    case NumericDisplay::Hexadecimal:
      for (; value != 0; value >>= 4) ++count;
      return count;
  }
  return 0;
}

std::optional<UINT64> HexTextToValue(const CHAR16 *text) {
  if (text == nullptr) return std::nullopt;
  UINT64 value = 0;
  UINT32 significant = 0;
  for (const CHAR16 *c = text; *c != 0; ++c) {
    int digit = HexDigitValue(*c);
    if (digit < 0) return std::nullopt;
    if (significant == 0 && digit == 0) continue;
    if (++significant > kMaxHexDigits) return std::nullopt;
    value = (value << 4) | static_cast<UINT64>(digit);
  }
  return value;
}

std::optional<UINT64> DisplayStringToNumber(const CHAR16 *text, ValueFormat format, NumericDisplay display) {
  if (text == nullptr || !IsNumericFormat(format)) return std::nullopt;
  if (display == NumericDisplay::Hexadecimal) return HexTextToValue(text);
  const CHAR16 *c = text;
  while (IsWhiteSpace(*c)) ++c;
  bool negative = false;
  if (*c == u'-' || *c == u'+') negative = *c++ == u'-';
  UINT64 magnitude = 0;
  for (; *c >= u'0' && *c <= u'9'; ++c) {
    auto digit = static_cast<UINT64>(*c - u'0');
    if (magnitude > (~UINT64{0} - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (IsSignedFormat(format)) {
    constexpr UINT64 kMostNegative = UINT64{1} << 63;
    if (negative ? magnitude > kMostNegative : magnitude >= kMostNegative) return std::nullopt;
    return negative ? UINT64{0} - magnitude : magnitude;
  }
  if (negative && magnitude != 0) return std::nullopt;
  return magnitude;
}
