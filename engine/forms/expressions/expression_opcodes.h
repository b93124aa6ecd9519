// The IFR opcodes that an expression is made of, and the openers whose
// expressions the evaluators run. Every opcode starts with a two-byte
// header: the opcode, then the length in bits 0-6 and the scope bit.
#pragma once

#include "platform/uefi/types.h"

enum class ExpressionOpcode : UINT8 {
  SuppressIf = 0x0A,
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
  DisableIf = 0x1E,
  ToLower = 0x20,
  ToUpper = 0x21,
  Map = 0x22,
  Version = 0x28,
  End = 0x29,
  Match = 0x2A,
  Get = 0x2B,
  Set = 0x2C,
  Read = 0x2D,
  Write = 0x2E,
  Equal = 0x2F,
  NotEqual = 0x30,
  GreaterThan = 0x31,
  GreaterEqual = 0x32,
  LessThan = 0x33,
  LessEqual = 0x34,
  BitwiseAnd = 0x35,
  BitwiseOr = 0x36,
  BitwiseNot = 0x37,
  ShiftLeft = 0x38,
  ShiftRight = 0x39,
  Add = 0x3A,
  Subtract = 0x3B,
  Multiply = 0x3C,
  Divide = 0x3D,
  Modulo = 0x3E,
  RuleRef = 0x3F,
  QuestionRef1 = 0x40,
  QuestionRef2 = 0x41,
  Uint8 = 0x42,
  Uint16 = 0x43,
  Uint32 = 0x44,
  Uint64 = 0x45,
  True = 0x46,
  False = 0x47,
  ToUint = 0x48,
  ToString = 0x49,
  ToBoolean = 0x4A,
  Mid = 0x4B,
  Find = 0x4C,
  Token = 0x4D,
  StringRef1 = 0x4E,
  StringRef2 = 0x4F,
  Conditional = 0x50,
  QuestionRef3 = 0x51,
  Zero = 0x52,
  One = 0x53,
  Ones = 0x54,
  Undefined = 0x55,
  Length = 0x56,
  Dup = 0x57,
  This = 0x58,
  Span = 0x59,
  Value = 0x5A,
  Default = 0x5B,
  Catenate = 0x5E,
};

inline constexpr UINT8 kIfrLengthMask = 0x7F;
inline constexpr UINT8 kIfrScopeBit = 0x80;
inline constexpr UINTN kIfrHeaderSize = 2;

// The IFR version that VERSION answers.
inline constexpr UINT16 kIfrExpressionVersion = 0x0231;
