#include "ui/widgets/entry_number.h"

namespace {

constexpr UINT64 kDecimalRadix = 10;
constexpr UINT64 kHexRadix = 16;

UINT64 Radix(EntryBase base) { return base == EntryBase::Hexadecimal ? kHexRadix : kDecimalRadix; }

// The digit's value in the base, or the radix itself for a non-digit.
UINT64 DigitValue(CHAR16 c, EntryBase base) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (base != EntryBase::Hexadecimal) return kDecimalRadix;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return kHexRadix;
}

UINT64 Magnitude(UINT64 value, bool isSigned) {
  const INT64 signedValue = static_cast<INT64>(value);
  if (!isSigned || signedValue >= 0) return value;
  return 0 - value;  // also right for the most negative value
}

bool Less(const EntryNumberRules &rules, UINT64 a, UINT64 b) {
  return rules.IsSigned() ? static_cast<INT64>(a) < static_cast<INT64>(b) : a < b;
}

}  // namespace

UINT16 EntryDigitCount(UINT64 value, EntryBase base) {
  const bool isSigned = base == EntryBase::SignedDecimal;
  UINT64 rest = Magnitude(value, isSigned);
  UINT16 count = isSigned && static_cast<INT64>(value) < 0 ? 1 : 0;
  for (; rest != 0; rest /= Radix(base)) ++count;
  return count;
}

UINT16 EntryCapacity(const EntryNumberRules &rules) {
  const UINT16 low = EntryDigitCount(rules.Minimum, rules.Base);
  const UINT16 high = EntryDigitCount(rules.Maximum, rules.Base);
  const UINT16 longer = low > high ? low : high;
  return longer > 0 ? longer : 1;
}

bool ParseEntryNumber(const CHAR16 *text, UINTN length, EntryBase base, UINT64 *value) {
  if (text == nullptr || length == 0) return false;
  UINTN at = 0;
  const bool negative = base == EntryBase::SignedDecimal && text[0] == u'-';
  if (negative) ++at;
  if (at == length) return false;
  const UINT64 radix = Radix(base);
  // The largest magnitude the sign allows.
  UINT64 limit = ~0ULL;
  if (base == EntryBase::SignedDecimal) limit = negative ? (1ULL << 63) : (1ULL << 63) - 1;
  UINT64 magnitude = 0;
  for (; at < length; ++at) {
    const UINT64 digit = DigitValue(text[at], base);
    if (digit >= radix) return false;
    if (magnitude > (limit - digit) / radix) return false;
    magnitude = magnitude * radix + digit;
  }
  *value = negative ? 0 - magnitude : magnitude;
  return true;
}

void FormatEntryNumber(UINT64 value, EntryBase base, CHAR16 *buffer, UINTN bufferSize) {
  if (buffer == nullptr || bufferSize == 0) return;
  const bool negative = base == EntryBase::SignedDecimal && static_cast<INT64>(value) < 0;
  UINT64 rest = Magnitude(value, base == EntryBase::SignedDecimal);
  CHAR16 reversed[kEntryNumberTextSize] = {};
  UINTN count = 0;
  do {
    const UINT64 digit = rest % Radix(base);
    reversed[count++] = static_cast<CHAR16>(digit < 10 ? u'0' + digit : u'A' + digit - 10);
    rest /= Radix(base);
  } while (rest != 0);
  if (negative) reversed[count++] = u'-';
  UINTN at = 0;
  for (; at < count && at + 1 < bufferSize; ++at) buffer[at] = reversed[count - 1 - at];
  buffer[at] = 0;
}

bool EntryInRange(const EntryNumberRules &rules, UINT64 value) {
  return !Less(rules, value, rules.Minimum) && !Less(rules, rules.Maximum, value);
}

UINT64 AlignEntryToStep(const EntryNumberRules &rules, UINT64 value) {
  if (rules.Step == 0) return value;
  // value >= minimum, so the distance is exact in unsigned arithmetic.
  const UINT64 offset = (value - rules.Minimum) % rules.Step;
  return value - offset;
}

bool StepEntryNumber(const EntryNumberRules &rules, bool up, UINT64 *value) {
  const UINT64 v = *value;
  if (up) {
    // v + step <= maximum, asked as step <= maximum - v.
    if (Less(rules, rules.Maximum, v) || rules.Maximum - v < rules.Step) return false;
    *value = v + rules.Step;
  } else {
    if (Less(rules, v, rules.Minimum) || v - rules.Minimum < rules.Step) return false;
    *value = v - rules.Step;
  }
  return true;
}

CHAR16 EntryNumberCharacter(CHAR16 c, EntryBase base) {
  if (c >= u'0' && c <= u'9') return c;
  if (base != EntryBase::Hexadecimal) return 0;
  if (c >= u'a' && c <= u'f') return static_cast<CHAR16>(c - u'a' + u'A');
  if (c >= u'A' && c <= u'F') return c;
  return 0;
}
