// The condition evaluator on opcodes laid out by hand: where an expression
// ends, typed question values, 64-bit arithmetic and comparison, the
// string operations, rules and malformed input.
#include "tools/forms/expression.h"
#include "engine/forms/expressions/expression_evaluator.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/forms/expressions/expression_bytes.h"
#include "tests/forms/expressions/fake_environment.h"

namespace {

using namespace ifr;

constexpr UINT16 kSubject = 0x100;

class Expressions : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
  EFI_STATUS Run(const Bytes &bytes, ExpressionValue &value, UINT64 &length) {
    ExpressionSubject subject;
    subject.QuestionId = kSubject;
    ExpressionEvaluator evaluator(environment_, subject);
    return evaluator.Evaluate(bytes, value, length);
  }
  // The value of a condition over expression; fails the test on error.
  ExpressionValue Value(const Bytes &expression) {
    ExpressionValue value;
    UINT64 length = 0;
    EXPECT_EQ(Run(SuppressIf(expression), value, length), EFI_SUCCESS);
    return value;
  }
  EFI_STATUS StatusOf(const Bytes &expression) {
    ExpressionValue value;
    UINT64 length = 0;
    return Run(SuppressIf(expression), value, length);
  }
  std::u16string TextOf(const ExpressionValue &value) {
    EXPECT_EQ(value.Type, ExpressionType::String);
    return environment_.Text(value.StringId());
  }
  Bytes Text(std::u16string text) { return StringRef(environment_.AddText(std::move(text))); }

  FakeEnvironment environment_;
};

TEST_F(Expressions, AConditionEndsAtItsFirstStatementAndAValueAtItsEnd) {
  ExpressionValue value;
  UINT64 length = 0;
  ASSERT_EQ(Run(SuppressIf(Simple(Op::True)), value, length), EFI_SUCCESS);
  EXPECT_EQ(value.Type, ExpressionType::Boolean);
  EXPECT_TRUE(value.IsTrue());
  EXPECT_EQ(length, 4u);  // the SUPPRESS_IF header and TRUE, not the statement

  ASSERT_EQ(Run(ValueOf(U8(7)), value, length), EFI_SUCCESS);
  EXPECT_EQ(value.Type, ExpressionType::Uint8);
  EXPECT_EQ(value.U64(), 7u);
  EXPECT_EQ(length, 7u);  // VALUE, UINT8 and the END

  // A statement opcode is not an expression: nothing runs.
  ASSERT_EQ(Run(Bytes{0x02, 0x07, 0, 0, 0, 0, 0}, value, length), EFI_SUCCESS);
  EXPECT_EQ(value.Type, ExpressionType::Other);
  EXPECT_EQ(length, 0u);
}

TEST_F(Expressions, AStackThatDoesNotEndWithOneValueFails) {
  EXPECT_EQ(StatusOf(Join({Simple(Op::True), Simple(Op::True)})), EFI_INVALID_PARAMETER);
  EXPECT_EQ(StatusOf({}), EFI_ACCESS_DENIED);
  EXPECT_EQ(StatusOf(Simple(Op::And)), EFI_ACCESS_DENIED);
}

TEST_F(Expressions, MalformedOpcodesFailInsteadOfLoopingOrReadingPastTheEnd) {
  ExpressionValue value;
  UINT64 length = 0;
  const Bytes zeroLength = {0x0A, 0x82, 0x46, 0x00};
  EXPECT_EQ(Run(zeroLength, value, length), EFI_INVALID_PARAMETER);
  const Bytes cutConstant = {0x0A, 0x82, 0x45, 0x0A, 1, 2, 3};  // UINT64 with 3 of its 8 bytes
  EXPECT_EQ(Run(cutConstant, value, length), EFI_INVALID_PARAMETER);
  const Bytes runsOff = {0x0A, 0x82, 0x46, 0x02};  // TRUE, then the package ends
  EXPECT_EQ(Run(runsOff, value, length), EFI_INVALID_PARAMETER);
  const Bytes shortEq = {0x0A, 0x82, 0x12, 0x04, 1, 0, 0x02, 0x87, 0, 0, 0, 0, 0};
  EXPECT_EQ(Run(shortEq, value, length), EFI_INVALID_PARAMETER);
}

TEST_F(Expressions, QuestionsAreTypedSoCheckboxesCombineAndStringsCompareByText) {
  environment_.SetQuestion(1, ExpressionValue::Boolean(true));   // a checkbox
  environment_.SetQuestion(2, ExpressionValue::Boolean(false));  // another
  environment_.SetQuestion(3, ExpressionValue::String(environment_.AddText(u"eth0")));
  environment_.SetQuestion(4, ExpressionValue::String(environment_.AddText(u"eth0")));
  environment_.SetQuestion(5, ExpressionValue::String(environment_.AddText(u"eth1")));

  EXPECT_FALSE(Value(Join({QuestionRef(1), Simple(Op::Not)})).IsTrue());
  EXPECT_TRUE(Value(Join({QuestionRef(1), QuestionRef(2), Simple(Op::Or)})).IsTrue());
  EXPECT_FALSE(Value(Join({QuestionRef(1), QuestionRef(2), Simple(Op::And)})).IsTrue());
  EXPECT_TRUE(Value(EqIdVal(1, 1)).IsTrue());
  EXPECT_TRUE(Value(EqIdId(3, 4)).IsTrue());
  EXPECT_FALSE(Value(EqIdId(3, 5)).IsTrue());
  // A question without storage compares as the zero default cell.
  EXPECT_TRUE(Value(EqIdVal(0x77, 0)).IsTrue());
  // NOT of a number is a type error, not a silent false.
  EXPECT_EQ(StatusOf(Join({U8(1), Simple(Op::Not)})), EFI_INVALID_PARAMETER);
  EXPECT_EQ(StatusOf(EqIdVal(3, 0)), EFI_INVALID_PARAMETER);
}

TEST_F(Expressions, ArithmeticIsUnsigned64BitAndZeroDivisorsFail) {
  constexpr UINT64 kBig = 0x100000000ull;
  struct Case {
    UINT64 left;
    UINT64 right;
    Op op;
    UINT64 expected;
  };
  const Case cases[] = {
      {kBig, 3, Op::Multiply, 3 * kBig},
      {3, kBig + 1, Op::Multiply, 3 * kBig + 3},
      {10 * kBig, kBig + 1, Op::Divide, 9},
      {10 * kBig, kBig + 1, Op::Modulo, kBig - 9},
      {~0ull, 1, Op::Add, 0},
      {0, 1, Op::Subtract, ~0ull},
      {1, 70, Op::ShiftLeft, 1u << 6},
      {0x8000000000000000ull, 63, Op::ShiftRight, 1},
      {0xF0F0, 0x0FF0, Op::BitwiseAnd, 0x00F0},
      {0xF000, 0x000F, Op::BitwiseOr, 0xF00F},
  };
  for (const Case &c : cases) {
    const ExpressionValue value = Value(Join({U64(c.left), U64(c.right), Simple(c.op)}));
    EXPECT_EQ(value.Type, ExpressionType::Uint64);
    EXPECT_EQ(value.U64(), c.expected) << "opcode " << static_cast<int>(c.op);
  }
  EXPECT_EQ(Value(Join({U8(5), Simple(Op::BitwiseNot)})).U64(), ~5ull);
  EXPECT_EQ(StatusOf(Join({U8(5), Simple(Op::Zero), Simple(Op::Divide)})), EFI_INVALID_PARAMETER);
  EXPECT_EQ(StatusOf(Join({U8(5), Simple(Op::Zero), Simple(Op::Modulo)})), EFI_INVALID_PARAMETER);
  EXPECT_EQ(StatusOf(Join({U64(kBig), Simple(Op::Zero), Simple(Op::Divide)})), EFI_INVALID_PARAMETER);
}

TEST_F(Expressions, ComparisonsOrderNumbersUnsignedAndStringsByText) {
  const Bytes apple = Text(u"apple");
  const Bytes pear = Text(u"pear");
  const Bytes apple2 = Text(u"apple");
  struct Case {
    Bytes left;
    Bytes right;
    Op op;
    bool expected;
  };
  const Case cases[] = {
      {Simple(Op::Ones), Simple(Op::Zero), Op::GreaterThan, true},
      {Simple(Op::Ones), Simple(Op::Zero), Op::LessThan, false},
      {U64(1ull << 63), U8(1), Op::GreaterEqual, true},
      {U8(3), U16(3), Op::Equal, true},
      {U8(3), U8(4), Op::NotEqual, true},
      {U8(4), U8(4), Op::LessEqual, true},
      {apple, pear, Op::LessThan, true},
      {apple, apple2, Op::Equal, true},
      {pear, apple, Op::GreaterThan, true},
  };
  for (const Case &c : cases) EXPECT_EQ(Value(Join({c.left, c.right, Simple(c.op)})).IsTrue(), c.expected);
  EXPECT_EQ(StatusOf(Join({apple, U8(1), Simple(Op::Equal)})), EFI_INVALID_PARAMETER);
  EXPECT_EQ(StatusOf(Join({U8(1), Simple(Op::Undefined), Simple(Op::Equal)})), EFI_INVALID_PARAMETER);
  EXPECT_EQ(StatusOf(Join({Text(u"a"), StringRef(0x999), Simple(Op::Equal)})), EFI_INVALID_PARAMETER);
}

TEST_F(Expressions, ConversionsParseDecimalAndHexAndReadTheirOwnBooleansBack) {
  struct UintCase {
    std::u16string text;
    ExpressionType type;
    UINT64 number;
  };
  const UintCase uints[] = {
      {u"123", ExpressionType::Uint64, 123},
      {u"0x1f", ExpressionType::Uint64, 31},
      {u"0XFFFFFFFFFFFFFFFF", ExpressionType::Uint64, ~0ull},
      {u"18446744073709551615", ExpressionType::Uint64, ~0ull},
      {u"18446744073709551616", ExpressionType::Other, 0},
      {u"12a", ExpressionType::Other, 0},
      {u"", ExpressionType::Other, 0},
  };
  for (const UintCase &c : uints) {
    const ExpressionValue value = Value(Join({Text(c.text), Simple(Op::ToUint)}));
    EXPECT_EQ(value.Type, c.type) << std::string(c.text.begin(), c.text.end());
    if (c.type == ExpressionType::Uint64) {
      EXPECT_EQ(value.U64(), c.number);
    }
  }
  // TO_STRING's own texts come back through TO_BOOLEAN.
  EXPECT_TRUE(Value(Join({Simple(Op::True), Opcode(Op::ToString, {0}), Simple(Op::ToBoolean)})).IsTrue());
  const ExpressionValue no = Value(Join({Simple(Op::False), Opcode(Op::ToString, {0}), Simple(Op::ToBoolean)}));
  EXPECT_EQ(no.Type, ExpressionType::Boolean);
  EXPECT_FALSE(no.IsTrue());
  EXPECT_TRUE(Value(Join({Text(u"TRUE"), Simple(Op::ToBoolean)})).IsTrue());
  EXPECT_EQ(Value(Join({Text(u"yes"), Simple(Op::ToBoolean)})).Type, ExpressionType::Other);
  EXPECT_TRUE(Value(Join({U8(2), Simple(Op::ToBoolean)})).IsTrue());

  EXPECT_EQ(TextOf(Value(Join({Simple(Op::False), Opcode(Op::ToString, {0})}))), u"False");
  EXPECT_EQ(TextOf(Value(Join({U8(255), Opcode(Op::ToString, {3})}))), u"FF");
  EXPECT_EQ(TextOf(Value(Join({U8(255), Opcode(Op::ToString, {2})}))), u"ff");
  EXPECT_EQ(TextOf(Value(Join({U16(1234), Opcode(Op::ToString, {0})}))), u"1234");
  EXPECT_EQ(StatusOf(Join({U8(1), Opcode(Op::ToString, {9})})), EFI_UNSUPPORTED);
}

TEST_F(Expressions, StringOperations) {
  const UINT64 none = ~0ull;
  struct FindCase {
    std::u16string text;
    std::u16string needle;
    UINT8 format;
    UINT8 start;
    UINT64 expected;
  };
  const FindCase finds[] = {
      {u"abcabc", u"bc", 0, 0, 1}, {u"abcabc", u"bc", 0, 2, 4}, {u"abcabc", u"BC", 0, 0, none},
      {u"abcabc", u"BC", 1, 0, 1}, {u"abc", u"a", 0, 3, none},  {u"abc", u"a", 0, 200, none},
  };
  for (const FindCase &c : finds)
    EXPECT_EQ(Value(Join({Text(c.text), Text(c.needle), U8(c.start), Opcode(Op::Find, {c.format})})).U64(), c.expected);
  EXPECT_EQ(StatusOf(Join({Text(u"a"), Text(u"a"), U8(0), Opcode(Op::Find, {2})})), EFI_UNSUPPORTED);

  EXPECT_EQ(TextOf(Value(Join({Text(u"firmware"), U8(4), U8(3), Simple(Op::Mid)}))), u"war");
  EXPECT_EQ(TextOf(Value(Join({Text(u"firmware"), U8(4), U8(99), Simple(Op::Mid)}))), u"ware");
  EXPECT_EQ(TextOf(Value(Join({Text(u"firmware"), U8(8), U8(1), Simple(Op::Mid)}))), u"");
  EXPECT_EQ(TextOf(Value(Join({Text(u"a,bb,ccc"), Text(u","), U8(1), Simple(Op::Token)}))), u"bb");
  EXPECT_EQ(TextOf(Value(Join({Text(u"a,bb,ccc"), Text(u","), U8(2), Simple(Op::Token)}))), u"ccc");
  EXPECT_EQ(TextOf(Value(Join({Text(u"a,bb,ccc"), Text(u","), U8(3), Simple(Op::Token)}))), u"");
  EXPECT_EQ(TextOf(Value(Join({Text(u"boot"), Text(u"-x64"), Simple(Op::Catenate)}))), u"boot-x64");
  EXPECT_EQ(TextOf(Value(Join({Text(u"MiXed"), Simple(Op::ToLower)}))), u"mixed");
  EXPECT_EQ(TextOf(Value(Join({Text(u"MiXed"), Simple(Op::ToUpper)}))), u"MIXED");
  EXPECT_EQ(Value(Join({Text(u"seven"), Simple(Op::Length)})).U64(), 5u);
  // SPAN: the first digit of "ab12", then the first non-letter of "abc1".
  EXPECT_EQ(Value(Join({Text(u"ab12"), Text(u"09"), U8(0), Opcode(Op::Span, {0})})).U64(), 2u);
  EXPECT_EQ(Value(Join({Text(u"abc1"), Text(u"az"), U8(0), Opcode(Op::Span, {1})})).U64(), 3u);
  EXPECT_EQ(Value(Join({Text(u"abc"), Text(u"09"), U8(0), Opcode(Op::Span, {0})})).U64(), 3u);
  EXPECT_TRUE(Value(Join({Text(u"a*e"), Text(u"apple"), Simple(Op::Match)})).IsTrue());
  EXPECT_FALSE(Value(Join({Text(u"a?e"), Text(u"apple"), Simple(Op::Match)})).IsTrue());

  EXPECT_EQ(StatusOf(Join({U8(1), Simple(Op::Length)})), EFI_INVALID_PARAMETER);
  EXPECT_EQ(StatusOf(Join({StringRef(0x999), U8(0), U8(1), Simple(Op::Mid)})), EFI_NOT_FOUND);
  EXPECT_EQ(StatusOf(Join({U8(1), Text(u"x"), Simple(Op::Catenate)})), EFI_UNSUPPORTED);
  environment_.WithoutCollation();
  EXPECT_EQ(StatusOf(Join({Text(u"x"), Simple(Op::ToUpper)})), EFI_UNSUPPORTED);
}

TEST_F(Expressions, ConditionalTakesTheMiddleValueWhenTrue) {
  // Pushed as condition, value when true, value when false.
  EXPECT_EQ(Value(Join({Simple(Op::True), U8(1), U8(2), Simple(Op::Conditional)})).U64(), 1u);
  EXPECT_EQ(Value(Join({Simple(Op::False), U8(1), U8(2), Simple(Op::Conditional)})).U64(), 2u);
  EXPECT_EQ(StatusOf(Join({U8(1), U8(1), U8(2), Simple(Op::Conditional)})), EFI_INVALID_PARAMETER);
}

TEST_F(Expressions, RulesNestButACycleFails) {
  environment_.SetRule(1, Join({U8(20), U8(22), Simple(Op::Add), End()}));
  environment_.SetRule(2, Join({RuleRef(1), U8(2), Simple(Op::Divide), End()}));
  EXPECT_EQ(Value(RuleRef(2)).U64(), 21u);
  EXPECT_EQ(Value(Join({RuleRef(1), RuleRef(1), Simple(Op::Add)})).U64(), 84u);
  EXPECT_EQ(Value(RuleRef(9)).Type, ExpressionType::Other);

  environment_.SetRule(3, Join({RuleRef(3), End()}));
  environment_.SetRule(4, Join({RuleRef(5), End()}));
  environment_.SetRule(5, Join({Simple(Op::True), RuleRef(4), Simple(Op::And), End()}));
  EXPECT_EQ(StatusOf(RuleRef(3)), EFI_ABORTED);
  EXPECT_EQ(StatusOf(RuleRef(4)), EFI_ABORTED);
}

TEST_F(Expressions, ReferencesAndConstants) {
  environment_.SetQuestion(kSubject, ExpressionValue::Number(ExpressionType::Uint16, 0x1234));
  environment_.SetQuestion(9, ExpressionValue::Number(ExpressionType::Uint8, 3));
  EXPECT_EQ(Value(Simple(Op::This)).U64(), 0x1234u);
  EXPECT_EQ(Value(Join({U8(9), Simple(Op::QuestionRef2)})).U64(), 3u);
  EXPECT_EQ(Value(Join({U8(9), Opcode(Op::QuestionRef3)})).U64(), 3u);
  EXPECT_EQ(StatusOf(Join({U64(0x10000), Simple(Op::QuestionRef2)})), EFI_NOT_FOUND);
  EXPECT_TRUE(Value(Opcode(Op::EqIdValList, {9, 0, 3, 0, 1, 0, 2, 0, 3, 0})).IsTrue());
  EXPECT_FALSE(Value(Opcode(Op::EqIdValList, {9, 0, 2, 0, 1, 0, 2, 0})).IsTrue());
  EXPECT_EQ(Value(Simple(Op::Version)).U64(), kIfrExpressionVersion);
  EXPECT_EQ(Value(Join({U8(6), Simple(Op::Dup), Simple(Op::Add)})).U64(), 12u);
  const ExpressionValue empty = Value(Join({U16(0x999), Simple(Op::StringRef2)}));
  EXPECT_EQ(TextOf(empty), u"");
}

}  // namespace

namespace {

// Expressions as the form builder writes them read as their descriptions say.
TEST_F(Expressions, BuilderExpressionsEvaluateAsWritten) {
  using forms::Expr;
  environment_.SetQuestion(1, ExpressionValue::Number(ExpressionType::Uint8, 2));
  environment_.SetQuestion(2, ExpressionValue::Boolean(true));
  struct Case {
    Expr expression;
    UINT64 expected;
  };
  const Case cases[] = {
      {Expr::IdEquals(1, 2), 1},
      {Expr::IdIn(1, {4, 5}), 0},
      {!Expr::IdEquals(1, 2) || Expr::Question(2), 1},
      {Expr::IdEquals(1, 2) && !Expr::Question(2), 0},
      {Expr::Question(1) + Expr::Constant(40), 42},
      {Expr::Constant(1) - Expr::Constant(2) > Expr::Constant(0), 1},
      {Expr::Choose(Expr::IdEquals(1, 2), Expr::Constant(10), Expr::Constant(20)), 10},
      {Expr::Choose(Expr::IdEquals(1, 3), Expr::Constant(10), Expr::Constant(20)), 20},
  };
  for (const Case &c : cases) EXPECT_EQ(Value(c.expression.Encoded()).U64(), c.expected);
}

}  // namespace
