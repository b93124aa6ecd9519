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

TEST_F(QuestionAccessors, StoredDateOrTimeFieldOutOfRangeKeepsTheStoredValueElseTheLeast) {
  forms::FormSet formSet = NewFormSet();
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  form.Date({.Prompt = strings_.Add(u"D"), .Id = 0x630, .VarStore = 1, .VarOffset = 0});
  form.Time({.Prompt = strings_.Add(u"T"), .Id = 0x631, .VarStore = 1, .VarOffset = 4});
  Load(formSet);
  const ControlInfo &date = *Control(0x630);
  const ControlInfo &time = *Control(0x631);
  struct Case {
    const char *What;
    const ControlInfo &Question;
    std::vector<UINT8> Stored;  // the question's bytes before
    EFI_TIME Given;
    std::vector<UINT8> Written;
  };
  const Case cases[] = {
      {"fields in range", date, {0xE8, 0x07, 5, 20}, {.Year = 2025, .Month = 12, .Day = 31}, {0xE9, 0x07, 12, 31}},
      {"month 13", date, {0xE8, 0x07, 5, 20}, {.Year = 2024, .Month = 13, .Day = 9}, {0xE8, 0x07, 5, 9}},
      {"day 32", date, {0xE8, 0x07, 5, 20}, {.Year = 2024, .Month = 2, .Day = 32}, {0xE8, 0x07, 2, 20}},
      {"stored month 0 too", date, {0xE8, 0x07, 0, 40}, {.Year = 2024, .Month = 200, .Day = 99}, {0xE8, 0x07, 1, 1}},
      {"hour 24", time, {10, 30, 15}, {.Hour = 24, .Minute = 0, .Second = 59}, {10, 0, 59}},
      {"minute and second 60", time, {10, 30, 15}, {.Hour = 23, .Minute = 60, .Second = 61}, {23, 30, 15}},
      {"stored time past range", time, {24, 60, 60}, {.Hour = 99, .Minute = 99, .Second = 99}, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    const UINT16 offset = GetQuestionVarOffset(c.Question);
    const UINT16 width = static_cast<UINT16>(c.Stored.size());
    UINT64 before = 0;
    std::memcpy(&before, c.Stored.data(), width);
    SetCurrent(c.Question, offset, width, before);
    EXPECT_EQ(SetDateTimeValue(c.Question, c.Given), EFI_SUCCESS) << c.What;
    UINT64 expected = 0;
    std::memcpy(&expected, c.Written.data(), width);
    EXPECT_EQ(Current(c.Question, offset, width), expected) << c.What;
  }
}

TEST_F(QuestionAccessors, DateOrTimeGoesToTheClockOrTheWakeUpTimeByItsStorageBits) {
  forms::FormSet formSet = NewFormSet();
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  form.Date({.Prompt = strings_.Add(u"Clock"), .Id = 0x640}, 0x10);
  form.Time({.Prompt = strings_.Add(u"Wake"), .Id = 0x641}, 0x20);
  form.Time({.Prompt = strings_.Add(u"Other"), .Id = 0x642}, 0x30);
  Load(formSet);

  EXPECT_EQ(SetDateTimeValue(*Control(0x640), {.Year = 2031, .Month = 3, .Day = 14}), EFI_SUCCESS);
  EFI_TIME after{};
  ASSERT_EQ(RT()->GetTime(&after, nullptr), EFI_SUCCESS);
  EXPECT_EQ(after.Year, 2031);
  EXPECT_EQ(after.Month, 3);
  EXPECT_EQ(after.Day, 14);

  BOOLEAN enabled = FALSE;
  BOOLEAN pending = FALSE;
  EFI_TIME wake{.Year = 2030, .Month = 1, .Day = 2};
  ASSERT_EQ(RT()->SetWakeupTime(TRUE, &wake), EFI_SUCCESS);
  ASSERT_EQ(RT()->SetWakeupTime(FALSE, nullptr), EFI_SUCCESS);
  EXPECT_EQ(SetDateTimeValue(*Control(0x641), {.Hour = 6, .Minute = 45, .Second = 0}), EFI_SUCCESS);
  ASSERT_EQ(RT()->GetWakeupTime(&enabled, &pending, &wake), EFI_SUCCESS);
  EXPECT_TRUE(enabled) << "setting a wake-up time enables it";
  EXPECT_EQ(wake.Year, 2030) << "the date stays";
  EXPECT_EQ(wake.Hour, 6);
  EXPECT_EQ(wake.Minute, 45);

  EXPECT_EQ(SetDateTimeValue(*Control(0x642), {.Hour = 1}), EFI_UNSUPPORTED);
}

}  // namespace
