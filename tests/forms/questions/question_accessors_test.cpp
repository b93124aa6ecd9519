// The limits, widths and offsets read from question opcodes, as the
// standard lays the opcodes out.
#include "engine/forms/questions/question_accessors.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::NumericSize;

class QuestionAccessors : public FormEngineTest {};

TEST_F(QuestionAccessors, NumericLimitsAndWidthsFollowTheValueSize) {
  forms::FormSet formSet = NewFormSet(kListGuid, 64);
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  struct Case {
    NumericSize size;
    UINT64 minimum;
    UINT64 maximum;
    UINT64 step;
    UINT16 width;
  };
  const Case cases[] = {
      {NumericSize::U8, 1, 200, 5, 1},
      {NumericSize::U16, 100, 60000, 50, 2},
      {NumericSize::U32, 7, 4000000000u, 1000, 4},
      {NumericSize::U64, 3, 0x123456789ABCull, 0x10000000ull, 8},
  };
  UINT16 id = 0x600;
  for (const Case &c : cases)
    form.Numeric({.Prompt = strings_.Add(u"N"), .Id = id++, .VarStore = 1, .VarOffset = 8}, c.size, c.minimum,
                 c.maximum, c.step);
  form.String({.Prompt = strings_.Add(u"S"), .Id = 0x610, .VarStore = 1, .VarOffset = 16}, 2, 12);
  form.Password({.Prompt = strings_.Add(u"P"), .Id = 0x611, .VarStore = 1, .VarOffset = 40}, 4, 10);
  form.Date({.Prompt = strings_.Add(u"D"), .Id = 0x612, .VarStore = 1, .VarOffset = 0});
  form.Time({.Prompt = strings_.Add(u"T"), .Id = 0x613, .VarStore = 1, .VarOffset = 4});
  Store(std::vector<UINT8>(64, 0));
  Load(formSet);

  id = 0x600;
  for (const Case &c : cases) {
    const IfrOpcode question = QuestionOf(*Control(id++));
    EXPECT_EQ(GetQuestionMinimum(question), c.minimum);
    EXPECT_EQ(GetQuestionMaximum(question), c.maximum);
    EXPECT_EQ(GetQuestionStep(question), c.step);
    EXPECT_EQ(GetQuestionWidth(question), c.width);
  }
  const IfrOpcode text = QuestionOf(*Control(0x610));
  EXPECT_EQ(GetQuestionMinimum(text), 2u);
  EXPECT_EQ(GetQuestionMaximum(text), 12u);
  EXPECT_EQ(GetQuestionWidth(text), 24);
  const IfrOpcode password = QuestionOf(*Control(0x611));
  EXPECT_EQ(GetQuestionMinimum(password), 4u);
  EXPECT_EQ(GetQuestionMaximum(password), 10u);
  EXPECT_EQ(GetQuestionWidth(password), 20);
  EXPECT_EQ(GetQuestionWidth(QuestionOf(*Control(0x612))), 4);
  EXPECT_EQ(GetQuestionWidth(QuestionOf(*Control(0x613))), 3);
  EXPECT_EQ(GetQuestionVarOffset(*Control(0x611)), 40);
  EXPECT_EQ(GetPromptToken(QuestionOf(*Control(0x611))), Control(0x611)->Prompt);
}

TEST_F(QuestionAccessors, ANameValueQuestionHasNoByteOffsetWhateverPageIsCurrent) {
  constexpr EFI_GUID kNamesGuid = {0x6C0D4E21, 0x1B2A, 0x4C3D, {0x8E, 0x5F, 0x60, 0x71, 0x82, 0x93, 0xA4, 0xB5}};
  forms::FormSet formSet = NewFormSet();
  formSet.NameValue(2, kNamesGuid);
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  const EFI_STRING_ID name = strings_.Add(u"Speed");
  form.Numeric({.Prompt = strings_.Add(u"Speed"), .Id = 0x620, .VarStore = 2, .VarOffset = name}, NumericSize::U8, 0, 9,
               1);
  form.Numeric({.Prompt = strings_.Add(u"Width"), .Id = 0x621, .VarStore = 1, .VarOffset = 3}, NumericSize::U8, 0, 9,
               1);
  Load(formSet);
  EXPECT_EQ(GetQuestionVarOffset(*Control(0x620)), 0);
  EXPECT_EQ(GetQuestionVarOffset(*Control(0x621)), 3);
}

}  // namespace
