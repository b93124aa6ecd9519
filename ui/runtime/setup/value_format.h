// The format codes of setup nodes: how a widget shows a value as text and
// reads typed text back (value_text.h).
#pragma once

#include "platform/uefi/types.h"

enum class ValueFormat : UINT32 {
  None = 0,
  UInt8 = 101,
  UInt16 = 102,
  UInt32 = 103,
  UInt64 = 104,
  Text = 105,
  OneOf = 106,
  Boolean = 107,
  Date = 108,
  Time = 109,
  Int8 = 110,
  Int16 = 111,
  Int32 = 112,
  Int64 = 113,
  Password = 114,
  PlainText = 115,
  ShortTime = 116,
  // Shown as it is, without formatting.
  Unformatted = 117,
  DragStrip = 202,
};

constexpr bool IsUnsignedFormat(ValueFormat format) {
  return format >= ValueFormat::UInt8 && format <= ValueFormat::UInt64;
}
constexpr bool IsSignedFormat(ValueFormat format) {
  return format >= ValueFormat::Int8 && format <= ValueFormat::Int64;
}
constexpr bool IsNumericFormat(ValueFormat format) { return IsUnsignedFormat(format) || IsSignedFormat(format); }

// Bytes of a numeric format's value; 0 for the others.
constexpr UINT32 NumericFormatWidth(ValueFormat format) {
  if (!IsNumericFormat(format)) return 0;
  UINT32 index = static_cast<UINT32>(format) -
                 static_cast<UINT32>(IsSignedFormat(format) ? ValueFormat::Int8 : ValueFormat::UInt8);
  return 1u << index;
}
