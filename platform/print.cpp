// The formatter behind UnicodeSPrint and AsciiSPrint, and the status names
// that "%r" prints.
#include "platform/print.h"

#include <type_traits>

namespace {

constexpr UINTN kUnbounded = ~UINTN{0};
constexpr UINTN kPrintError = ~UINTN{0};
constexpr CHAR16 kUnrepresentable = u'?';

// Writes characters while room for the terminator remains.
template <typename Out>
class Sink {
 public:
  Sink(Out *buffer, UINTN bufferSize) : buffer_(buffer), limit_(bufferSize == 0 ? kUnbounded : bufferSize - 1) {}

  bool Full() const { return count_ >= limit_; }
  void Put(CHAR16 c) {
    if (Full()) return;
    buffer_[count_++] = Convert(c);
  }
  UINTN Finish() {
    buffer_[count_] = 0;
    return count_;
  }

 private:
  static Out Convert(CHAR16 c) {
    if constexpr (sizeof(Out) == 1)
      return static_cast<Out>(c < 0x80 ? c : kUnrepresentable);
    else
      return c;
  }

  Out *buffer_ = nullptr;
  UINTN limit_ = 0;
  UINTN count_ = 0;
};

constexpr char kLowerDigits[] = "0123456789abcdef";
constexpr char kUpperDigits[] = "0123456789ABCDEF";

struct NumberStyle {
  UINTN Width = 0;
  bool ZeroPad = false;
  bool Upper = false;
};

template <typename Out>
void PutNumber(Sink<Out> &sink, UINT64 magnitude, bool negative, unsigned base, const NumberStyle &style) {
  const char *digits = style.Upper ? kUpperDigits : kLowerDigits;
  char reversed[24];
  UINTN length = 0;
  do {
    reversed[length++] = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  const UINTN used = length + (negative ? 1 : 0);
  const UINTN padding = style.Width > used ? style.Width - used : 0;
  if (!style.ZeroPad)
    for (UINTN i = 0; i < padding; ++i) sink.Put(u' ');
  if (negative) sink.Put(u'-');
  if (style.ZeroPad)
    for (UINTN i = 0; i < padding; ++i) sink.Put(u'0');
  while (length > 0) sink.Put(static_cast<CHAR16>(reversed[--length]));
}

template <typename Out>
void PutHex(Sink<Out> &sink, UINT64 value, UINTN width, bool upper) {
  PutNumber(sink, value, false, 16, NumberStyle{width, true, upper});
}

template <typename Out, typename Char>
void PutText(Sink<Out> &sink, const Char *text) {
  if (text == nullptr) return;
  for (; *text != 0 && !sink.Full(); ++text)
    sink.Put(static_cast<CHAR16>(static_cast<std::make_unsigned_t<Char>>(*text)));
}

template <typename Out>
void PutGuid(Sink<Out> &sink, const EFI_GUID *guid, bool upper) {
  if (guid == nullptr) return;
  PutHex(sink, guid->Data1, 8, upper);
  sink.Put(u'-');
  PutHex(sink, guid->Data2, 4, upper);
  sink.Put(u'-');
  PutHex(sink, guid->Data3, 4, upper);
  sink.Put(u'-');
  for (int i = 0; i < 8; ++i) {
    if (i == 2) sink.Put(u'-');
    PutHex(sink, guid->Data4[i], 2, upper);
  }
}

template <typename Out>
void PutStatus(Sink<Out> &sink, EFI_STATUS status) {
  if (const CHAR8 *name = StatusToName(status)) {
    PutText(sink, name);
    return;
  }
  PutText(sink, "Status Code(");
  PutNumber(sink, static_cast<UINT32>(status), false, 16, NumberStyle{0, false, true});
  sink.Put(u')');
}

bool IsDigit(CHAR16 c) { return c >= u'0' && c <= u'9'; }

template <typename Out, typename Char>
UINTN Format(Out *buffer, UINTN bufferSize, const Char *format, va_list arguments) {
  if (buffer == nullptr || format == nullptr) return kPrintError;
  Sink<Out> sink(buffer, bufferSize);
  const auto at = [&](UINTN i) { return static_cast<CHAR16>(static_cast<std::make_unsigned_t<Char>>(format[i])); };
  UINTN i = 0;
  while (at(i) != 0 && !sink.Full()) {
    if (at(i) != u'%') {
      sink.Put(at(i++));
      continue;
    }
    ++i;
    NumberStyle style;
    if (at(i) == u'0') {
      style.ZeroPad = true;
      ++i;
    }
    if (at(i) == u'*') {
      const int width = va_arg(arguments, int);
      style.Width = width > 0 ? static_cast<UINTN>(width) : 0;
      ++i;
    } else {
      while (IsDigit(at(i))) style.Width = style.Width * 10 + (at(i++) - u'0');
    }
    bool wide = false;
    if (at(i) == u'l') {
      wide = true;
      ++i;
    }
    const CHAR16 conversion = at(i);
    if (conversion == 0) break;
    ++i;
    // %s and %S look alike but read texts of different widths.
    switch (conversion) {
      // NOLINTNEXTLINE(bugprone-branch-clone)
      case u's':
        PutText(sink, va_arg(arguments, const CHAR16 *));
        break;
      case u'S':
      case u'a':
        PutText(sink, va_arg(arguments, const CHAR8 *));
        break;
      case u'c':
        sink.Put(static_cast<CHAR16>(va_arg(arguments, int)));
        break;
      case u'g':
      case u'G':
        PutGuid(sink, va_arg(arguments, const EFI_GUID *), conversion == u'G');
        break;
      case u'r':
        PutStatus(sink, va_arg(arguments, EFI_STATUS));
        break;
      case u'd':
      case u'i': {
        const INT64 value = wide ? va_arg(arguments, INT64) : va_arg(arguments, INT32);
        const UINT64 magnitude = value < 0 ? UINT64{0} - static_cast<UINT64>(value) : static_cast<UINT64>(value);
        PutNumber(sink, magnitude, value < 0, 10, style);
        break;
      }
      case u'x':
      case u'X': {
        const UINT64 value = wide ? va_arg(arguments, UINT64) : va_arg(arguments, UINT32);
        style.Upper = conversion == u'X';
        PutNumber(sink, value, false, 16, style);
        break;
      }
      default:  // "%%" and every unknown letter print themselves
        sink.Put(conversion);
        break;
    }
  }
  return sink.Finish();
}

// Status names, indexed by the status with its class bits (63, 62, 61)
// cleared.
constexpr EFI_STATUS kClassBits = 0xE000000000000000ULL;
constexpr EFI_STATUS kErrorBit = 0x8000000000000000ULL;
constexpr EFI_STATUS kDatabaseBit = 0x4000000000000000ULL;
constexpr EFI_STATUS kInterruptBit = 0x2000000000000000ULL;

constexpr const CHAR8 *kErrorNames[] = {
    nullptr,
    "EFI_LOAD_ERROR",
    "EFI_INVALID_PARAMETER",
    "EFI_UNSUPPORTED",
    "EFI_BAD_BUFFER_SIZE",
    "EFI_BUFFER_TOO_SMALL",
    "EFI_NOT_READY",
    "EFI_DEVICE_ERROR",
    "EFI_WRITE_PROTECTED",
    "EFI_OUT_OF_RESOURCES",
    "EFI_VOLUME_CORRUPTED",
    "EFI_VOLUME_FULL",
    "EFI_NO_MEDIA",
    "EFI_MEDIA_CHANGED",
    "EFI_NOT_FOUND",
    "EFI_ACCESS_DENIED",
    "EFI_NO_RESPONSE",
    "EFI_NO_MAPPING",
    "EFI_TIMEOUT",
    "EFI_NOT_STARTED",
    "EFI_ALREADY_STARTED",
    "EFI_ABORTED",
    "EFI_ICMP_ERROR",
    "EFI_TFTP_ERROR",
    "EFI_PROTOCOL_ERROR",
    "EFI_INCOMPATIBLE_VERSION",
    "EFI_SECURITY_VIOLATION",
    "EFI_CRC_ERROR",
    "EFI_END_OF_MEDIA",
    "EFI_UNDEFINED_29",
    "EFI_UNDEFINED_30",
};
constexpr const CHAR8 *kInterruptErrorNames[] = {"EFI_INTERRUPT_PENDING", "EFI_REQUEST_UNLOAD_IMAGE",
                                                 "EFI_NOT_AVAILABLE_YET"};
constexpr const CHAR8 *kDatabaseErrorNames[] = {nullptr, "EFI_DBE_EOF", "EFI_DBE_BOF"};
constexpr const CHAR8 *kWarningNames[] = {nullptr, "EFI_WARN_UNKNOWN_GLYPH", "EFI_WARN_DELETE_FAILURE",
                                          "EFI_WARN_WRITE_FAILURE", "EFI_WARN_BUFFER_TOO_SMALL"};
constexpr const CHAR8 *kInterruptWarningNames[] = {"EFI_WARN_INTERRUPT_SOURCE_PENDING",
                                                   "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"};

template <UINTN N>
const CHAR8 *Lookup(const CHAR8 *const (&names)[N], EFI_STATUS index) {
  return index < N ? names[index] : nullptr;
}

}  // namespace

UINTN UnicodeVSPrint(CHAR16 *buffer, UINTN bufferSize, const CHAR16 *format, va_list arguments) {
  return Format(buffer, bufferSize, format, arguments);
}

UINTN UnicodeSPrint(CHAR16 *buffer, UINTN bufferSize, const CHAR16 *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const UINTN count = UnicodeVSPrint(buffer, bufferSize, format, arguments);
  va_end(arguments);
  return count;
}

UINTN UnicodeSPrintUnbounded(CHAR16 *buffer, const CHAR16 *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const UINTN count = UnicodeVSPrint(buffer, 0, format, arguments);
  va_end(arguments);
  return count;
}

UINTN AsciiVSPrint(CHAR8 *buffer, UINTN bufferSize, const CHAR8 *format, va_list arguments) {
  return Format(buffer, bufferSize, format, arguments);
}

UINTN AsciiSPrint(CHAR8 *buffer, UINTN bufferSize, const CHAR8 *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const UINTN count = AsciiVSPrint(buffer, bufferSize, format, arguments);
  va_end(arguments);
  return count;
}

const CHAR8 *StatusToName(EFI_STATUS status) {
  if (status == EFI_SUCCESS) return "EFI_SUCCESS";
  const EFI_STATUS index = status & ~kClassBits;
  const bool error = (status & kErrorBit) != 0;
  const bool interrupt = (status & kInterruptBit) != 0;
  const bool database = (status & kDatabaseBit) != 0;
  if (error) {
    if (interrupt) return Lookup(kInterruptErrorNames, index);
    if (database) return Lookup(kDatabaseErrorNames, index);
    return Lookup(kErrorNames, index);
  }
  if (interrupt) return Lookup(kInterruptWarningNames, index);
  return Lookup(kWarningNames, index);
}
