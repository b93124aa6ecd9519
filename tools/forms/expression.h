// IFR expressions for conditions and computed defaults, built as values:
// each holds its opcodes in the postfix order the IFR stores them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tools/forms/ifr_bytes.h"
#include "tools/forms/ifr_opcodes.h"

namespace forms {

class Expr {
 public:
  const Bytes &Encoded() const { return bytes_; }

  // The question's value equals value (EQ_ID_VAL), is one of values
  // (EQ_ID_VAL_LIST), or equals another question's (EQ_ID_ID).
  static Expr IdEquals(EFI_QUESTION_ID question, uint16_t value);
  static Expr IdIn(EFI_QUESTION_ID question, std::initializer_list<uint16_t> values);
  static Expr IdEqualsId(EFI_QUESTION_ID first, EFI_QUESTION_ID second);
  static Expr Question(EFI_QUESTION_ID question);
  static Expr Constant(uint64_t value);
  static Expr True();
  static Expr False();
  static Expr RuleRef(uint8_t rule);

  friend Expr operator!(const Expr &operand);
  friend Expr operator&&(const Expr &left, const Expr &right);
  friend Expr operator||(const Expr &left, const Expr &right);
  friend Expr operator==(const Expr &left, const Expr &right);
  friend Expr operator!=(const Expr &left, const Expr &right);
  friend Expr operator<(const Expr &left, const Expr &right);
  friend Expr operator<=(const Expr &left, const Expr &right);
  friend Expr operator>(const Expr &left, const Expr &right);
  friend Expr operator>=(const Expr &left, const Expr &right);
  friend Expr operator+(const Expr &left, const Expr &right);
  friend Expr operator-(const Expr &left, const Expr &right);
  friend Expr operator&(const Expr &left, const Expr &right);
  friend Expr operator|(const Expr &left, const Expr &right);
  // condition ? whenTrue : whenFalse (CONDITIONAL).
  static Expr Choose(const Expr &condition, const Expr &whenTrue, const Expr &whenFalse);

 private:
  static Expr Binary(const Expr &left, const Expr &right, Op op);

  Bytes bytes_;
};

}  // namespace forms
