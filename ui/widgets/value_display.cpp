#include "ui/widgets/value_display.h"

#include "platform/strings.h"
#include "ui/runtime/setup/value_text.h"

std::span<const UINT8> ValueBytesOf(const CHAR16 *data, ValueFormat format) {
  if (data == nullptr) return {};
  const auto *bytes = reinterpret_cast<const UINT8 *>(data);
  if (IsNumericFormat(format)) return {bytes, NumericFormatWidth(format)};
  switch (format) {
    case ValueFormat::Boolean:
      return {bytes, 1};
    case ValueFormat::Date:
    case ValueFormat::Time:
    case ValueFormat::ShortTime:
      return {bytes, sizeof(EFI_TIME)};
    case ValueFormat::Text:
    case ValueFormat::OneOf:
    case ValueFormat::Password:
    case ValueFormat::PlainText:
    case ValueFormat::Unformatted:
      return {bytes, (StrLen(data) + 1) * sizeof(CHAR16)};
    default:
      return {};
  }
}

CHAR16 *DisplayTextOf(const CHAR16 *data, UINT32 format, NumericDisplay display) {
  const auto code = static_cast<ValueFormat>(format);
  const auto bytes = ValueBytesOf(data, code);
  if (bytes.empty()) return nullptr;
  return ValueToDisplayString(bytes, code, display);
}
