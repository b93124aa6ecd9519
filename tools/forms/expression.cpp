/*
 * Builds IFR expressions as bytes; no value is worked out here. The leaf factories write one
 * opcode with its operands, while the operators and Choose copy the bytes of their operands and
 * append one more opcode, so large expressions grow from finished smaller ones that stay
 * unchanged. Every opcode starts through PutHeader, whose length must match the bytes the caller
 * writes after it.
 */
#include "tools/forms/expression.h"

#include <stdexcept>

#include "tools/forms/ifr_opcodes.h"

namespace forms {
namespace {

// The length counts the two header bytes as well as the operands. It must fit in seven bits, since
// the top bit of that byte marks an opening scope. The check comes before the first write, so a
// refused opcode adds no bytes.
void PutHeader(Bytes &out, Op op, unsigned length) {
  if (length > kMaxOpcodeLength) throw std::length_error("IFR expression opcode longer than 127 bytes");
  PutU8(out, static_cast<uint8_t>(op));
  PutU8(out, length);
}

constexpr unsigned kHeader = 2;

}  // namespace

Expr Expr::IdEquals(EFI_QUESTION_ID question, uint16_t value) {
  Expr e;
  PutHeader(e.bytes_, Op::EqIdVal, kHeader + 4);
  PutU16(e.bytes_, question);
  PutU16(e.bytes_, value);
  return e;
}

Expr Expr::IdIn(EFI_QUESTION_ID question, std::initializer_list<uint16_t> values) {
  Expr e;
  // Two bytes each for the question, the count and every value: three values make 12 bytes in all.
  // Sixty values give 126 and fit; sixty-one give 128 and throw.
  PutHeader(e.bytes_, Op::EqIdValList, kHeader + 4 + 2 * static_cast<unsigned>(values.size()));
  PutU16(e.bytes_, question);
  PutU16(e.bytes_, values.size());
  for (uint16_t value : values) PutU16(e.bytes_, value);
  return e;
}

Expr Expr::IdEqualsId(EFI_QUESTION_ID first, EFI_QUESTION_ID second) {
  Expr e;
  PutHeader(e.bytes_, Op::EqIdId, kHeader + 4);
  PutU16(e.bytes_, first);
  PutU16(e.bytes_, second);
  return e;
}

Expr Expr::Question(EFI_QUESTION_ID question) {
  Expr e;
  PutHeader(e.bytes_, Op::QuestionRef1, kHeader + 2);
  PutU16(e.bytes_, question);
  return e;
}

// The narrowest constant opcode that holds the value.
Expr Expr::Constant(uint64_t value) {
  Expr e;
  // 0xFF takes three bytes in all; 0x100 moves up to Uint16 and takes four.
  if (value <= 0xFF) {
    PutHeader(e.bytes_, Op::Uint8, kHeader + 1);
    PutU8(e.bytes_, value);
  } else if (value <= 0xFFFF) {
    PutHeader(e.bytes_, Op::Uint16, kHeader + 2);
    PutU16(e.bytes_, value);
  } else if (value <= 0xFFFFFFFF) {
    PutHeader(e.bytes_, Op::Uint32, kHeader + 4);
    PutU32(e.bytes_, value);
  } else {
    PutHeader(e.bytes_, Op::Uint64, kHeader + 8);
    PutU64(e.bytes_, value);
  }
  return e;
}

Expr Expr::True() {
  Expr e;
  PutHeader(e.bytes_, Op::True, kHeader);
  return e;
}

Expr Expr::False() {
  Expr e;
  PutHeader(e.bytes_, Op::False, kHeader);
  return e;
}

Expr Expr::RuleRef(uint8_t rule) {
  Expr e;
  PutHeader(e.bytes_, Op::RuleRef, kHeader + 1);
  PutU8(e.bytes_, rule);
  return e;
}

// Operands first, the operator last: the order the IFR evaluates.
Expr Expr::Binary(const Expr &left, const Expr &right, Op op) {
  // For a - b the stream is a, b, Subtract; copying right first would make it b - a.
  Expr e = left;
  PutBytes(e.bytes_, right.bytes_);
  PutHeader(e.bytes_, op, kHeader);
  return e;
}

// These overloads do not short-circuit: both sides are built and both end up in the bytes.
Expr operator&&(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::And); }
Expr operator||(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::Or); }
Expr operator==(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::Equal); }
Expr operator!=(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::NotEqual); }
Expr operator<(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::LessThan); }
Expr operator<=(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::LessEqual); }
Expr operator>(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::GreaterThan); }
Expr operator>=(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::GreaterEqual); }
Expr operator+(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::Add); }
Expr operator-(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::Subtract); }
Expr operator&(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::BitwiseAnd); }
Expr operator|(const Expr &left, const Expr &right) { return Expr::Binary(left, right, Op::BitwiseOr); }

Expr operator!(const Expr &operand) {
  Expr e = operand;
  PutHeader(e.bytes_, Op::Not, kHeader);
  return e;
}

Expr Expr::Choose(const Expr &condition, const Expr &whenTrue, const Expr &whenFalse) {
  Expr e = condition;
  PutBytes(e.bytes_, whenTrue.bytes_);
  PutBytes(e.bytes_, whenFalse.bytes_);
  PutHeader(e.bytes_, Op::Conditional, kHeader);
  return e;
}

}  // namespace forms
