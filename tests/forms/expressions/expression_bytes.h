// Small IFR expression opcodes for the evaluator's tests, written as the
// standard lays them out: opcode, length with the scope bit, operands.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/forms/expressions/expression_opcodes.h"

namespace ifr {

using Bytes = std::vector<UINT8>;
using Op = ExpressionOpcode;

inline Bytes Opcode(Op op, std::initializer_list<UINT8> operands = {}, bool scope = false) {
  Bytes bytes{static_cast<UINT8>(op), static_cast<UINT8>((2 + operands.size()) | (scope ? 0x80 : 0))};
  bytes.insert(bytes.end(), operands);
  return bytes;
}
inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
inline UINT8 Lo(UINT16 v) { return static_cast<UINT8>(v); }
inline UINT8 Hi(UINT16 v) { return static_cast<UINT8>(v >> 8); }

inline Bytes U8(UINT8 v) { return Opcode(Op::Uint8, {v}); }
inline Bytes U16(UINT16 v) { return Opcode(Op::Uint16, {Lo(v), Hi(v)}); }
inline Bytes U64(UINT64 v) {
  Bytes bytes{static_cast<UINT8>(Op::Uint64), 10};
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<UINT8>(v >> (8 * i)));
  return bytes;
}
inline Bytes QuestionRef(UINT16 id) { return Opcode(Op::QuestionRef1, {Lo(id), Hi(id)}); }
inline Bytes EqIdVal(UINT16 id, UINT16 value) { return Opcode(Op::EqIdVal, {Lo(id), Hi(id), Lo(value), Hi(value)}); }
inline Bytes EqIdId(UINT16 a, UINT16 b) { return Opcode(Op::EqIdId, {Lo(a), Hi(a), Lo(b), Hi(b)}); }
inline Bytes StringRef(UINT16 id) { return Opcode(Op::StringRef1, {Lo(id), Hi(id)}); }
inline Bytes RuleRef(UINT8 id) { return Opcode(Op::RuleRef, {id}); }
inline Bytes Simple(Op op) { return Opcode(op); }
inline Bytes End() { return Opcode(Op::End); }

// SUPPRESS_IF with its scope open, the expression, then a statement
// (a SUBTITLE) that ends the expression.
inline Bytes SuppressIf(const Bytes &expression) {
  return Join({Opcode(Op::SuppressIf, {}, true), expression, Bytes{0x02, 0x87, 0, 0, 0, 0, 0}});
}
inline Bytes ValueOf(const Bytes &expression) { return Join({Opcode(Op::Value, {}, true), expression, End()}); }

}  // namespace ifr
