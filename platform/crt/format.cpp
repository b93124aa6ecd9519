// snprintf and its relatives: the C library's formatting of integers,
// strings, pointers and floating-point numbers into a bounded buffer.
// Floating-point digits are exact to about 16 significant digits, which is
// what the libraries print (debug text, numbers in fonts' names).
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

namespace {

// Writes into the caller's buffer, counting what would have been written.
class Output {
 public:
  Output(char *buffer, size_t size) : buffer_(buffer), size_(size) {}

  void Put(char c) {
    if (size_ != 0 && length_ < size_ - 1) buffer_[length_] = c;
    ++length_;
  }
  void Repeat(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  void Finish() {
    if (size_ == 0) return;
    buffer_[length_ < size_ ? length_ : size_ - 1] = '\0';
  }
  size_t Length() const { return length_; }

 private:
  char *buffer_ = nullptr;
  size_t size_ = 0;
  size_t length_ = 0;
};

struct FieldFormat {
  bool LeftAlign = false;
  bool Plus = false;
  bool Space = false;
  bool Alternate = false;
  bool ZeroPad = false;
  int Width = 0;
  int Precision = -1;
  char Length = 0;  // 'H' hh, 'h', 'l', 'L' ll or long double, 'z', 'j', 't'
  char Conversion = 0;
};

// Emits sign/prefix, digits and padding for one converted field.
void EmitField(Output &out, const FieldFormat &field, const char *prefix, const char *digits, int digitCount,
               int zeroes = 0) {
  int prefixLength = 0;
  while (prefix[prefixLength] != '\0') ++prefixLength;
  const int body = prefixLength + zeroes + digitCount;
  int padding = field.Width > body ? field.Width - body : 0;
  if (!field.LeftAlign && !field.ZeroPad) out.Repeat(' ', padding);
  for (int i = 0; i < prefixLength; ++i) out.Put(prefix[i]);
  if (!field.LeftAlign && field.ZeroPad) out.Repeat('0', padding);
  out.Repeat('0', zeroes);
  for (int i = 0; i < digitCount; ++i) out.Put(digits[i]);
  if (field.LeftAlign) out.Repeat(' ', padding);
}

void FormatInteger(Output &out, FieldFormat field, uintmax_t value, bool negative) {
  unsigned base = 10;
  const char *alphabet = "0123456789abcdef";
  if (field.Conversion == 'x' || field.Conversion == 'p') base = 16;
  if (field.Conversion == 'X') {
    base = 16;
    alphabet = "0123456789ABCDEF";
  }
  if (field.Conversion == 'o') base = 8;

  char digits[32];
  int count = 0;
  for (uintmax_t rest = value; rest != 0; rest /= base) digits[count++] = alphabet[rest % base];
  if (field.Precision < 0 && count == 0) digits[count++] = '0';
  for (int i = 0; i < count / 2; ++i) {
    const char swap = digits[i];
    digits[i] = digits[count - 1 - i];
    digits[count - 1 - i] = swap;
  }

  int zeroes = field.Precision > count ? field.Precision - count : 0;
  if (field.Precision >= 0) field.ZeroPad = false;
  const char *prefix = "";
  if (negative)
    prefix = "-";
  else if (field.Plus && (field.Conversion == 'd' || field.Conversion == 'i'))
    prefix = "+";
  else if (field.Space && (field.Conversion == 'd' || field.Conversion == 'i'))
    prefix = " ";
  if (field.Conversion == 'p' || (field.Alternate && value != 0 && base == 16))
    prefix = field.Conversion == 'X' ? "0X" : "0x";
  if (field.Alternate && base == 8 && zeroes == 0 && (count == 0 || digits[0] != '0')) zeroes = 1;
  EmitField(out, field, prefix, digits, count, zeroes);
}

// Decimal digits of a finite, non-negative double: the significand as an
// integer of up to 17 digits and the decimal exponent of its first digit.
struct Decimal {
  char Digits[40] = {};
  int Count = 0;
  int Exponent = 0;  // value = 0.Digits * 10^(Exponent + 1)
};

// Rounds value to `significant` digits (1..17).
Decimal ToDecimal(double value, int significant) {
  Decimal result;
  if (value == 0) {
    for (int i = 0; i < significant; ++i) result.Digits[result.Count++] = '0';
    return result;
  }
  int exponent = 0;
  long double scaled = value;
  while (scaled >= 10.0L) {
    scaled /= 10.0L;
    ++exponent;
  }
  while (scaled < 1.0L) {
    scaled *= 10.0L;
    --exponent;
  }
  // scaled is in [1, 10): take the digits with long double headroom.
  long double power = 1;
  for (int i = 1; i < significant; ++i) power *= 10.0L;
  // Round to nearest, ties to even, as the C library does.
  long double rounded = scaled * power;
  __asm__("frndint" : "+t"(rounded));
  uint64_t integer = static_cast<uint64_t>(rounded);
  uint64_t limit = static_cast<uint64_t>(power * 10.0L);
  if (integer >= limit) {
    integer /= 10;
    ++exponent;
  }
  char reversed[24];
  int count = 0;
  for (int i = 0; i < significant; ++i) {
    reversed[count++] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  }
  for (int i = 0; i < count; ++i) result.Digits[i] = reversed[count - 1 - i];
  result.Count = count;
  result.Exponent = exponent;
  return result;
}

constexpr int kMaxSignificant = 17;

void FormatFloat(Output &out, FieldFormat field, double value) {
  const bool upper = field.Conversion == 'F' || field.Conversion == 'E' || field.Conversion == 'G';
  bool negative = __builtin_signbit(value);
  if (negative) value = -value;
  const char *prefix = negative ? "-" : field.Plus ? "+" : field.Space ? " " : "";

  if (__builtin_isnan(value) || __builtin_isinf(value)) {
    field.ZeroPad = false;
    const char *word = __builtin_isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    EmitField(out, field, prefix, word, 3);
    return;
  }

  int precision = field.Precision < 0 ? 6 : field.Precision;
  char conversion = static_cast<char>(field.Conversion | 0x20);
  bool stripZeroes = false;
  if (conversion == 'g') {
    if (precision == 0) precision = 1;
    const Decimal probe = ToDecimal(value, precision < kMaxSignificant ? precision : kMaxSignificant);
    const int exponent = value == 0 ? 0 : probe.Exponent;
    if (exponent < -4 || exponent >= precision) {
      conversion = 'e';
      precision -= 1;
    } else {
      conversion = 'f';
      precision -= exponent + 1;
    }
    stripZeroes = !field.Alternate;
  }

  char text[400];
  int length = 0;
  if (conversion == 'e') {
    const int significant = precision + 1 < kMaxSignificant ? precision + 1 : kMaxSignificant;
    const Decimal decimal = ToDecimal(value, significant);
    text[length++] = decimal.Digits[0];
    if (precision > 0 || field.Alternate) text[length++] = '.';
    for (int i = 1; i <= precision && length < 300; ++i) text[length++] = i < decimal.Count ? decimal.Digits[i] : '0';
    if (stripZeroes) {
      while (length > 1 && text[length - 1] == '0') --length;
      if (text[length - 1] == '.') --length;
    }
    text[length++] = upper ? 'E' : 'e';
    int exponent = value == 0 ? 0 : decimal.Exponent;
    text[length++] = exponent < 0 ? '-' : '+';
    if (exponent < 0) exponent = -exponent;
    char digits[4];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + exponent % 10);
      exponent /= 10;
    } while (exponent != 0);
    if (count < 2) digits[count++] = '0';
    while (count > 0) text[length++] = digits[--count];
  } else {
    // Fixed notation: digits before the point, then `precision` after.
    Decimal decimal;
    int integerDigits = 1;
    if (value != 0) {
      const Decimal probe = ToDecimal(value, kMaxSignificant);
      integerDigits = probe.Exponent >= 0 ? probe.Exponent + 1 : 1;
      const int wanted = probe.Exponent + 1 + precision;
      if (wanted <= 0) {
        // Everything rounds below the last place; only a carry can show.
        decimal.Count = 0;
        const bool carry = wanted == 0 && probe.Digits[0] >= '5';
        decimal.Exponent = carry ? -precision : probe.Exponent;
        if (carry) decimal.Digits[decimal.Count++] = '1';
      } else {
        decimal = ToDecimal(value, wanted < kMaxSignificant ? wanted : kMaxSignificant);
      }
      if (decimal.Count > 0 && decimal.Exponent + 1 > integerDigits) integerDigits = decimal.Exponent + 1;
    }
    // Digit at decimal position p (10^p) of the rounded value.
    auto digitAt = [&](int position) -> char {
      if (decimal.Count == 0) return '0';
      const int index = decimal.Exponent - position;
      return index >= 0 && index < decimal.Count ? decimal.Digits[index] : '0';
    };
    if (integerDigits > 330) integerDigits = 330;
    for (int p = integerDigits - 1; p >= 0; --p) text[length++] = digitAt(p);
    if (precision > 0 || field.Alternate) text[length++] = '.';
    for (int p = -1; p >= -precision && length < 390; --p) text[length++] = digitAt(p);
    if (stripZeroes && (precision > 0)) {
      while (text[length - 1] == '0') --length;
      if (text[length - 1] == '.') --length;
    }
  }
  EmitField(out, field, prefix, text, length);
}

const char *ParseField(const char *format, FieldFormat &field, va_list &arguments) {
  for (;; ++format) {
    if (*format == '-')
      field.LeftAlign = true;
    else if (*format == '+')
      field.Plus = true;
    else if (*format == ' ')
      field.Space = true;
    else if (*format == '#')
      field.Alternate = true;
    else if (*format == '0')
      field.ZeroPad = true;
    else
      break;
  }
  if (*format == '*') {
    field.Width = va_arg(arguments, int);
    if (field.Width < 0) {
      field.LeftAlign = true;
      field.Width = -field.Width;
    }
    ++format;
  } else {
    while (*format >= '0' && *format <= '9') field.Width = field.Width * 10 + (*format++ - '0');
  }
  if (*format == '.') {
    ++format;
    field.Precision = 0;
    if (*format == '*') {
      field.Precision = va_arg(arguments, int);
      if (field.Precision < 0) field.Precision = -1;
      ++format;
    } else {
      while (*format >= '0' && *format <= '9') field.Precision = field.Precision * 10 + (*format++ - '0');
    }
  }
  if (field.LeftAlign) field.ZeroPad = false;
  switch (*format) {
    case 'h':
      field.Length = format[1] == 'h' ? 'H' : 'h';
      format += format[1] == 'h' ? 2 : 1;
      break;
    case 'l':
      field.Length = format[1] == 'l' ? 'L' : 'l';
      format += format[1] == 'l' ? 2 : 1;
      break;
    case 'L':
    case 'q':
      field.Length = 'L';
      ++format;
      break;
    case 'z':
    case 'j':
    case 't':
      field.Length = *format++;
      break;
    default:
      break;
  }
  field.Conversion = *format;
  return format;
}

intmax_t SignedArgument(const FieldFormat &field, va_list &arguments) {
  // The cases read arguments of different types that look alike.
  // NOLINTBEGIN(bugprone-branch-clone)
  switch (field.Length) {
    case 'H':
      return static_cast<signed char>(va_arg(arguments, int));
    case 'h':
      return static_cast<short>(va_arg(arguments, int));
    case 'l':
      return va_arg(arguments, long);
    case 'L':
      return va_arg(arguments, long long);
    case 'z':
      return va_arg(arguments, ptrdiff_t);
    case 'j':
      return va_arg(arguments, intmax_t);
    case 't':
      return va_arg(arguments, ptrdiff_t);
    default:
      return va_arg(arguments, int);
  }
}

uintmax_t UnsignedArgument(const FieldFormat &field, va_list &arguments) {
  switch (field.Length) {
    case 'H':
      return static_cast<unsigned char>(va_arg(arguments, unsigned));
    case 'h':
      return static_cast<unsigned short>(va_arg(arguments, unsigned));
    case 'l':
      return va_arg(arguments, unsigned long);
    case 'L':
      return va_arg(arguments, unsigned long long);
    case 'z':
      return va_arg(arguments, size_t);
    case 'j':
      return va_arg(arguments, uintmax_t);
    case 't':
      return va_arg(arguments, size_t);
    default:
      return va_arg(arguments, unsigned);
  }
}
// NOLINTEND(bugprone-branch-clone)

}  // namespace

extern "C" {

int vsnprintf(char *buffer, size_t size, const char *format, va_list arguments) noexcept {
  Output out(buffer, size);
  va_list rest;
  va_copy(rest, arguments);
  for (; *format != '\0'; ++format) {
    if (*format != '%') {
      out.Put(*format);
      continue;
    }
    FieldFormat field;
    format = ParseField(format + 1, field, rest);
    switch (field.Conversion) {
      case 'd':
      case 'i': {
        const intmax_t value = SignedArgument(field, rest);
        const uintmax_t magnitude = value < 0 ? 0 - static_cast<uintmax_t>(value) : static_cast<uintmax_t>(value);
        FormatInteger(out, field, magnitude, value < 0);
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o':
        FormatInteger(out, field, UnsignedArgument(field, rest), false);
        break;
      case 'p':
        FormatInteger(out, field, reinterpret_cast<uintptr_t>(va_arg(rest, void *)), false);
        break;
      case 'c': {
        const char c = static_cast<char>(va_arg(rest, int));
        field.ZeroPad = false;
        EmitField(out, field, "", &c, 1);
        break;
      }
      case 's': {
        const char *text = va_arg(rest, const char *);
        if (text == nullptr) text = "(null)";
        int length = 0;
        while (text[length] != '\0' && (field.Precision < 0 || length < field.Precision)) ++length;
        field.ZeroPad = false;
        EmitField(out, field, "", text, length);
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        FormatFloat(out, field,
                    field.Length == 'L' ? static_cast<double>(va_arg(rest, long double)) : va_arg(rest, double));
        break;
      case 'n':
        *va_arg(rest, int *) = static_cast<int>(out.Length());
        break;
      case '%':
        out.Put('%');
        break;
      case '\0':
        --format;  // a lone '%' at the end
        break;
      default:
        out.Put('%');
        out.Put(field.Conversion);
        break;
    }
  }
  va_end(rest);
  out.Finish();
  return static_cast<int>(out.Length());
}

int snprintf(char *buffer, size_t size, const char *format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  const int length = vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return length;
}

int vsprintf(char *buffer, const char *format, va_list arguments) noexcept {
  return vsnprintf(buffer, SIZE_MAX, format, arguments);
}

int sprintf(char *buffer, const char *format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  const int length = vsnprintf(buffer, SIZE_MAX, format, arguments);
  va_end(arguments);
  return length;
}

}  // extern "C"
