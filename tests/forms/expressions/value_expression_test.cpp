// The value expressions of READ, WRITE and DEFAULT: a whole scope, storage
// through GET and SET, MAP and the conditional's branch order.
#include "engine/forms/expressions/expression_evaluator.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/forms/expressions/expression_bytes.h"
#include "tests/forms/expressions/fake_environment.h"

namespace {

using namespace ifr;

// Builds opcode sequences as bytes and runs them against the fake environment. Evaluate() makes a
// new evaluator for each call, so only environment_ carries state from one evaluation to the next
// within a test.
class ValueExpressions : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
  ExpressionValue Evaluate(const Bytes &bytes) {
    ExpressionEvaluator evaluator(environment_, ExpressionSubject{});
    ExpressionValue value;
    // The check does not stop the test, so after a failure the caller still receives whatever
    // value holds.
    EXPECT_EQ(evaluator.EvaluateValue(bytes, value), EFI_SUCCESS);
    return value;
  }
  static Bytes Read(const Bytes &expression) {
    return Join({Opcode(Op::Read, {}, true), expression, End(), U8(99)});  // U8(99) lies past the scope
  }
  static Bytes Get(UINT16 store, UINT16 offset, ExpressionType type) {
    // Store id and offset are encoded low byte first, followed by the type that fixes the width.
    return Opcode(Op::Get, {Lo(store), Hi(store), Lo(offset), Hi(offset), static_cast<UINT8>(type)});
  }
  static Bytes Set(UINT16 store, UINT16 offset, ExpressionType type) {
    return Opcode(Op::Set, {Lo(store), Hi(store), Lo(offset), Hi(offset), static_cast<UINT8>(type)});
  }

  FakeEnvironment environment_;
};

TEST_F(ValueExpressions, TheWholeScopeRunsAndNothingAfterIt) {
  EXPECT_EQ(Evaluate(Read(Join({U8(40), U8(2), Simple(Op::Add)}))).U64(), 42u);
  // If more than one opcode ran, the result would be 6.
  EXPECT_EQ(Evaluate(Join({U8(5), U8(6)})).U64(), 5u);  // a single opcode without scope
  EXPECT_EQ(Evaluate(Read({})).Type, ExpressionType::Undefined);
  // The constant 2 after Undefined does not replace it as the result.
  EXPECT_EQ(Evaluate(Read(Join({U8(1), Simple(Op::Undefined), U8(2)}))).Type, ExpressionType::Undefined);
}

TEST_F(ValueExpressions, ConditionalUsesTheConditionsOrder) {
  // The condition is pushed first, then the value for true, then the value for false.
  EXPECT_EQ(Evaluate(Read(Join({Simple(Op::True), U8(1), U8(2), Simple(Op::Conditional)}))).U64(), 1u);
  EXPECT_EQ(Evaluate(Read(Join({Simple(Op::False), U8(1), U8(2), Simple(Op::Conditional)}))).U64(), 2u);
}

TEST_F(ValueExpressions, GetAndSetMoveTheTypesWidthThroughTheStore) {
  environment_.Store() = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0, 0, 0, 0, 0, 0, 0};
  // Bytes 2 and 3 hold 0x33 and 0x44, which gives 0x4433.
  const ExpressionValue word = Evaluate(Read(Get(1, 2, ExpressionType::Uint16)));
  EXPECT_EQ(word.Type, ExpressionType::Uint16);
  EXPECT_EQ(word.U64(), 0x4433u);
  // The odd offset reads bytes 1 to 8, so 0x99 becomes the top byte.
  EXPECT_EQ(Evaluate(Read(Get(1, 1, ExpressionType::Uint64))).U64(), 0x9988776655443322ull);

  // Set leaves the written value as the expression's result; byte 11 staying 0 shows that just two
  // bytes were written.
  const ExpressionValue set = Evaluate(Read(Join({U16(0xBEEF), Set(1, 9, ExpressionType::Uint16)})));
  EXPECT_EQ(set.U64(), 0xBEEFu);
  EXPECT_EQ(environment_.Store()[9], 0xEF);
  EXPECT_EQ(environment_.Store()[10], 0xBE);
  EXPECT_EQ(environment_.Store()[11], 0x00);

  ExpressionEvaluator evaluator(environment_, ExpressionSubject{});
  ExpressionValue value;
  // Four bytes from offset 15 would end at 19 in a store of 16. Evaluate() expects success, so the
  // evaluator is called directly here.
  EXPECT_EQ(evaluator.EvaluateValue(Read(Get(1, 15, ExpressionType::Uint32)), value), EFI_NOT_FOUND);
}

TEST_F(ValueExpressions, MapGivesTheResultOfTheFirstMatchingPair) {
  // After the key, the scope lists pairs of a match value and a result. Key 2 appears in two
  // pairs, and the first one must win with 200, not 300.
  auto map = [](UINT8 key) {
    return Read(Join({U8(key), Opcode(Op::Map, {}, true), U8(1), U16(100), U8(2), U16(200), U8(2), U16(300), End()}));
  };
  EXPECT_EQ(Evaluate(map(1)).U64(), 100u);
  EXPECT_EQ(Evaluate(map(2)).U64(), 200u);
  EXPECT_EQ(Evaluate(map(7)).U64(), 300u);  // no match: the last value evaluated
}

}  // namespace
