// One value of an IFR expression: a type tag and the bytes of the IFR value
// union. Numbers sit little-endian from the first value byte, so that every
// number, boolean, date and time also reads as one unsigned 64-bit value.
#pragma once

#include "platform/uefi/types.h"

enum class ExpressionType : UINT8 {
  Uint8 = 0,
  Uint16 = 1,
  Uint32 = 2,
  Uint64 = 3,
  Boolean = 4,
  Time = 5,
  Date = 6,
  String = 7,
  Other = 8,      // a value without meaning: UNDEFINED, or nothing evaluated
  Undefined = 9,  // the value expressions' "no value"
  Action = 10,
  Buffer = 11,
  Ref = 12,
};

#pragma pack(push, 1)
struct ExpressionValue {
  static constexpr UINTN kValueSize = 22;

  ExpressionType Type = ExpressionType::Other;
  UINT8 Value[kValueSize] = {};

  static ExpressionValue Number(ExpressionType type, UINT64 number);
  static ExpressionValue Uint64(UINT64 number) { return Number(ExpressionType::Uint64, number); }
  static ExpressionValue Boolean(bool value) { return Number(ExpressionType::Boolean, value ? 1 : 0); }
  static ExpressionValue String(EFI_STRING_ID id) { return Number(ExpressionType::String, id); }
  static ExpressionValue Of(ExpressionType type) {
    ExpressionValue value;
    value.Type = type;
    return value;
  }

  UINT64 U64() const;
  void SetU64(UINT64 number);
  EFI_STRING_ID StringId() const { return static_cast<EFI_STRING_ID>(U64() & 0xFFFF); }
  bool IsTrue() const { return Value[0] != 0; }

  // Types 0-3.
  bool IsNumber() const { return Type <= ExpressionType::Uint64; }
  // Types 0-6: the numbers, booleans, times and dates.
  bool IsScalar() const { return Type <= ExpressionType::Date; }
  bool IsString() const { return Type == ExpressionType::String; }
};
#pragma pack(pop)
static_assert(sizeof(ExpressionValue) == 23);

// The bytes that a value of the given IFR value type occupies in storage
// (0 for the types without a fixed width).
UINTN ExpressionTypeWidth(ExpressionType type);
