// Reading a control's conditions without evaluating them, copying a
// question with its conditions, and loading a page's defaults by store.
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_options.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::Expr;
using forms::NumericSize;
using State = ControlConditionState;

constexpr UINT16 kMode = 0x500;    // byte 0
constexpr UINT16 kRow = 0x501;     // byte 1, inside two suppress-ifs
constexpr UINT16 kGrey = 0x502;    // byte 2, inside a grey-out-if
constexpr UINT16 kLevel = 0x503;   // bytes 4-5, with defaults of both stores
constexpr UINT16 kChoice = 0x504;  // byte 6

class ConditionQueries : public FormEngineTest {
 protected:
  // Builds one form for all tests. The row sits in two suppress-ifs that compare the same question
  // with different values, 11 outside and 7 inside, so a result shows which of them was read.
  // Level stands outside any condition.
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    formSet.DefaultStoreName(forms::DefaultStore::Standard, strings_.Add(u"Standard"));
    formSet.DefaultStoreName(forms::DefaultStore::Manufacturing, strings_.Add(u"Manufacturing"));
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = kMode, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
               {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}});
    form.SuppressIf(Expr::IdEquals(kMode, 11), [&] {
      form.SuppressIf(!Expr::IdEquals(kMode, 7), [&] {
        form.Numeric({.Prompt = strings_.Add(u"Row"), .Id = kRow, .VarStore = 1, .VarOffset = 1}, NumericSize::U8, 0, 9,
                     1);
      });
    });
    form.GrayOutIf(Expr::IdEquals(kMode, 1), [&] {
      form.Numeric({.Prompt = strings_.Add(u"Grey"), .Id = kGrey, .VarStore = 1, .VarOffset = 2}, NumericSize::U8, 0, 9,
                   1);
    });
    // The two defaults differ from each other and from the zero bytes stored below, so a loaded
    // value shows which default store it came from.
    form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kLevel, .VarStore = 1, .VarOffset = 4}, NumericSize::U16, 0,
                 2000, 1, 0, {.StandardDefault = 800, .ManufacturingDefault = 1200});
    form.GrayOutIf(Expr::IdEquals(kMode, 1), [&] {
      form.OneOf({.Prompt = strings_.Add(u"Choice"), .Id = kChoice, .VarStore = 1, .VarOffset = 6}, NumericSize::U8,
                 {{strings_.Add(u"Only"), 0}});
    });
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
  }
};

TEST_F(ConditionQueries, TheInnermostSuppressIfGivesItsComparedValue) {
  const ControlInfo &row = *Control(kRow);
  // The inner expression is NOT (Mode == 7), yet the answer is the plain 7: the compared value is
  // read, not the outcome of the test. The outer 11 must not appear.
  EXPECT_EQ(GetEnclosingSuppressIfValue(row.ConditionOpcode, row.QuestionOpcode), 7);
  const ControlInfo &grey = *Control(kGrey);
  // A grey-out-if is a condition too, but it does not count as a suppress-if.
  EXPECT_EQ(GetEnclosingSuppressIfValue(grey.ConditionOpcode, grey.QuestionOpcode), kNoEnclosingSuppressIf);
}

TEST_F(ConditionQueries, TheTestedVariableIsTheComparedQuestions) {
  EXPECT_EQ(GetConditionVariableIndex(*Control(kRow)), Control(kMode)->VariableIndex);
  EXPECT_EQ(GetConditionVariableIndex(*Control(kGrey)), Control(kMode)->VariableIndex);
  EXPECT_EQ(GetConditionVariableIndex(*Control(kLevel)), kNoVariable);
  // No special-variable record names the driver's store.
  EXPECT_EQ(GetConditionCompareValue(*Control(kRow), nullptr), kNoCompareValue);
}

TEST_F(ConditionQueries, AClonedQuestionKeepsItsConditionsAndOffersTheOptionsAddedToIt) {
  // Works on a copy of the record, so the control in the loaded tables keeps its own opcodes.
  ControlInfo clone = *Control(kChoice);
  UINT8 *question = CloneControlOpcodes(2, clone);
  ASSERT_NE(question, nullptr);
  // Skips the question's own opcode by its length, masking off the scope bit that shares the byte.
  // The block must have room from here for two options and an END.
  UINT8 *at = question + (question[1] & kIfrLengthMask);
  for (UINT8 value : {3, 4}) {
    // The body is a two-byte string id, flags, type and a one-byte value, so value 4 gets string
    // id 0x44.
    const forms::Bytes option =
        forms::Opcode(forms::Op::OneOfOption, {static_cast<UINT8>(0x40 + value), 0, 0, 0, value});
    std::memcpy(at, option.data(), option.size());
    at += option.size();
  }
  const forms::Bytes end = forms::EndOpcode();
  std::memcpy(at, end.data(), end.size());
  // The scope bit makes the appended options part of the question, up to the END just written.
  question[1] |= kIfrScopeBit;

  UINT16 *ids = nullptr;
  UINT64 *values = nullptr;
  UINT16 count = 0;
  ASSERT_EQ(GetQuestionOptions(clone, nullptr, &ids, &values, &count, nullptr, nullptr), EFI_SUCCESS);
  // Exactly two: the original's single option with value 0 has not come along.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(values[0], 3u);
  EXPECT_EQ(values[1], 4u);
  EXPECT_EQ(ids[1], 0x44);
  // Both arrays belong to the caller once the call succeeds.
  FreePool(ids);
  FreePool(values);

  // Mode 1 makes the grey-out-if around the original true, and the clone must answer to its copy
  // of that condition.
  SetCurrent(*Control(kMode), 0, 1, 1);
  EXPECT_EQ(CheckControlCondition(clone), State::Greyed);
  // The block is given up by the address of its condition, and must be forgotten before the memory
  // is freed. The question pointer is not freed separately.
  ForgetOpcodeBlock(clone.ConditionOpcode);
  FreePool(const_cast<void *>(clone.ConditionOpcode));
}

TEST_F(ConditionQueries, AResetButtonLoadsTheDefaultsOfItsStore) {
  const ControlInfo &level = *Control(kLevel);
  // Manufacturing goes first, so the second call has to replace 1200 with 800 and cannot pass on a
  // value left from before.
  ASSERT_EQ(LoadResetButtonDefaults(level, 0x0001), EFI_SUCCESS);
  EXPECT_EQ(Current(level, 4, 2), 1200u);
  ASSERT_EQ(LoadResetButtonDefaults(level, 0x0000), EFI_SUCCESS);
  EXPECT_EQ(Current(level, 4, 2), 800u);
}

}  // namespace
