// The UEFI IFR encoding the form builder writes: opcode numbers, value
// types, flag bits and the package types of an HII package list. Values
// are those of the UEFI specification.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

namespace forms {

enum class Op : uint8_t {
  Form = 0x01,
  Subtitle = 0x02,
  Text = 0x03,
  Image = 0x04,
  OneOf = 0x05,
  CheckBox = 0x06,
  Numeric = 0x07,
  Password = 0x08,
  OneOfOption = 0x09,
  SuppressIf = 0x0A,
  Locked = 0x0B,
  Action = 0x0C,
  ResetButton = 0x0D,
  FormSet = 0x0E,
  Ref = 0x0F,
  NoSubmitIf = 0x10,
  InconsistentIf = 0x11,
  EqIdVal = 0x12,
  EqIdId = 0x13,
  EqIdValList = 0x14,
  And = 0x15,
  Or = 0x16,
  Not = 0x17,
  Rule = 0x18,
  GrayOutIf = 0x19,
  Date = 0x1A,
  Time = 0x1B,
  String = 0x1C,
  Refresh = 0x1D,
  DisableIf = 0x1E,
  OrderedList = 0x23,
  VarStore = 0x24,
  VarStoreNameValue = 0x25,
  VarStoreEfi = 0x26,
  VarStoreDevice = 0x27,
  End = 0x29,
  Equal = 0x2F,
  NotEqual = 0x30,
  GreaterThan = 0x31,
  GreaterEqual = 0x32,
  LessThan = 0x33,
  LessEqual = 0x34,
  BitwiseAnd = 0x35,
  BitwiseOr = 0x36,
  Add = 0x3A,
  Subtract = 0x3B,
  RuleRef = 0x3F,
  QuestionRef1 = 0x40,
  Uint8 = 0x42,
  Uint16 = 0x43,
  Uint32 = 0x44,
  Uint64 = 0x45,
  True = 0x46,
  False = 0x47,
  Conditional = 0x50,
  Zero = 0x52,
  One = 0x53,
  Value = 0x5A,
  Default = 0x5B,
  DefaultStore = 0x5C,
  Guid = 0x5F,
  ModalTag = 0x61,
  RefreshId = 0x62,
};

// The scope bit of an opcode header's length byte.
inline constexpr uint8_t kScopeBit = 0x80;
inline constexpr uint8_t kMaxOpcodeLength = 0x7F;

enum class ValueType : uint8_t {
  U8 = 0x00,
  U16 = 0x01,
  U32 = 0x02,
  U64 = 0x03,
  Boolean = 0x04,
  Time = 0x05,
  Date = 0x06,
  String = 0x07,
  Other = 0x08,
  Buffer = 0x0B,
};

// Width of ONE_OF, NUMERIC and ORDERED_LIST values; the low bits of their
// flags byte, and a value type of the same number.
enum class NumericSize : uint8_t { U8 = 0, U16 = 1, U32 = 2, U64 = 3 };
inline constexpr unsigned SizeInBytes(NumericSize size) { return 1u << static_cast<unsigned>(size); }

namespace question_flags {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kCallback = 0x04;
inline constexpr uint8_t kResetRequired = 0x10;
}  // namespace question_flags

namespace numeric_flags {
inline constexpr uint8_t kDisplayUnsignedDecimal = 0x10;
inline constexpr uint8_t kDisplayHex = 0x20;
}  // namespace numeric_flags

namespace checkbox_flags {
inline constexpr uint8_t kDefault = 0x01;
inline constexpr uint8_t kDefaultManufacturing = 0x02;
}  // namespace checkbox_flags

namespace option_flags {
inline constexpr uint8_t kDefault = 0x10;
inline constexpr uint8_t kDefaultManufacturing = 0x20;
}  // namespace option_flags

namespace date_time_flags {
inline constexpr uint8_t kStorageTime = 0x10;
}  // namespace date_time_flags

namespace ordered_list_flags {
inline constexpr uint8_t kUniqueSet = 0x01;
inline constexpr uint8_t kNoEmptySet = 0x02;
}  // namespace ordered_list_flags

// GUID opcodes whose byte 18 is an extended opcode carry the formset's
// class (3) and subclass (4).
enum class GuidExtension : uint8_t { Class = 3, SubClass = 4 };

enum class DefaultStore : uint16_t { Standard = 0x0000, Manufacturing = 0x0001 };

namespace package_type {
inline constexpr uint8_t kForms = 0x02;
inline constexpr uint8_t kStrings = 0x04;
inline constexpr uint8_t kEnd = 0xDF;
}  // namespace package_type

// Class GUID of a formset the setup shows (EFI_HII_PLATFORM_SETUP_FORMSET_GUID).
inline constexpr EFI_GUID kPlatformSetupClassGuid = {
    0x93039971, 0x8545, 0x4B04, {0xB4, 0x5E, 0x32, 0xEB, 0x83, 0x26, 0x04, 0x0E}};
// GUID of the extended opcodes that carry class and subclass.
inline constexpr EFI_GUID kClassExtensionGuid = {
    0x0F0B1735, 0x87A0, 0x4193, {0xB2, 0x66, 0x53, 0x8C, 0x38, 0xAF, 0x48, 0xCE}};

}  // namespace forms
