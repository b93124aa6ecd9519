// Conditions around questions of a loaded formset: nesting of suppress-if
// and grey-out-if, a condition that cannot be evaluated, typed question
// values inside conditions, access modes, options hidden by their own
// conditions, and the no-submit-if box.
#include "engine/forms/questions/control_conditions.h"
#include "engine/core/boot_password.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/save/save_changes.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/question_options.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::Expr;
using forms::NumericSize;
using State = ControlConditionState;

constexpr UINT16 kMode = 0x100;    // one-of at byte 0
constexpr UINT16 kSwitch = 0x101;  // checkbox at byte 1
constexpr UINT16 kTarget = 0x200;  // the row whose condition is checked, at byte 2
constexpr UINT16 kNameA = 0x102;   // strings at bytes 4 and 8
constexpr UINT16 kNameB = 0x103;

class ControlConditions : public FormEngineTest {
 protected:
  // A form with the questions the conditions read, then the target row
  // inside whatever wrap() puts around it.
  void Build(const std::function<void(forms::Form &, const std::function<void()> &)> &wrap) {
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = kMode, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
               {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}, {strings_.Add(u"Auto"), 2}});
    form.CheckBox({.Prompt = strings_.Add(u"Switch"), .Id = kSwitch, .VarStore = 1, .VarOffset = 1});
    form.String({.Prompt = strings_.Add(u"Name A"), .Id = kNameA, .VarStore = 1, .VarOffset = 4}, 0, 2);
    form.String({.Prompt = strings_.Add(u"Name B"), .Id = kNameB, .VarStore = 1, .VarOffset = 8}, 0, 2);
    wrap(form, [&] {
      form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kTarget, .VarStore = 1, .VarOffset = 2}, NumericSize::U8, 0,
                   9, 1);
    });
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
  }
  // Stores mode, switch and the two names ("ab" or "ac") and reloads the cache.
  void Values(UINT8 mode, UINT8 on, const char16_t *a = u"ab", const char16_t *b = u"ab") {
    std::vector<UINT8> bytes(16, 0);
    bytes[0] = mode;
    bytes[1] = on;
    std::memcpy(&bytes[4], a, 4);
    std::memcpy(&bytes[8], b, 4);
    for (UINT16 i = 0; i < 16; ++i) SetCurrent(*Control(kMode), i, 1, bytes[i]);
  }
  State TargetState() { return CheckControlCondition(*Control(kTarget)); }
};

TEST_F(ControlConditions, NestedSuppressAndGreyFoldFromTheInside) {
  Build([](forms::Form &form, const std::function<void()> &row) {
    form.SuppressIf(Expr::IdEquals(kMode, 0), [&] {
      form.GrayOutIf(Expr::IdEquals(kMode, 2) || !Expr::Question(kSwitch),
                     [&] { form.SuppressIf(Expr::IdEquals(kMode, 1) && Expr::Question(kSwitch), row); });
    });
  });
  struct Case {
    UINT8 mode;
    UINT8 on;
    State expected;
  };
  const Case cases[] = {
      {0, 0, State::Hidden},  // outer suppress
      {0, 1, State::Hidden},  // outer suppress, grey false
      {2, 1, State::Greyed},  // only the grey
      {1, 0, State::Greyed},  // grey through a checkbox read as a boolean
      {1, 1, State::Hidden},  // inner suppress under a false grey
  };
  for (const Case &c : cases) {
    Values(c.mode, c.on);
    EXPECT_EQ(TargetState(), c.expected) << "mode " << int(c.mode) << " switch " << int(c.on);
  }
}

TEST_F(ControlConditions, AConditionThatFailsCountsFalseAndTheWalkGoesOnInsideIt) {
  // NOT of a number is a type error: the outer condition fails.
  Build([](forms::Form &form, const std::function<void()> &row) {
    form.SuppressIf(!Expr::Constant(1), [&] { form.SuppressIf(Expr::IdEquals(kMode, 1), row); });
  });
  Values(1, 0);
  EXPECT_EQ(TargetState(), State::Hidden);
  Values(0, 0);
  EXPECT_EQ(TargetState(), State::Active);
}

TEST_F(ControlConditions, StringQuestionsCompareByTheirText) {
  Build([](forms::Form &form, const std::function<void()> &row) {
    form.GrayOutIf(Expr::IdEqualsId(kNameA, kNameB), row);
  });
  Values(0, 0, u"ab", u"ab");
  EXPECT_EQ(TargetState(), State::Greyed);
  Values(0, 0, u"ab", u"ac");
  EXPECT_EQ(TargetState(), State::Active);

  // Evaluated again and again, the texts it reads do not pile up in the package.
  auto strings = [this] {
    UINTN count = 0;
    for (EFI_STRING_ID id = 1; id < 400; ++id)
      if (TextOf(id) != u"<none>") ++count;
    return count;
  };
  const UINTN before = strings();
  for (int i = 0; i < 50; ++i) TargetState();
  EXPECT_EQ(strings(), before);
}

TEST_F(ControlConditions, AnAccessModeOverridesTheConditionsAtTheUserLevelOnly) {
  Build([](forms::Form &form, const std::function<void()> &row) { form.SuppressIf(Expr::True(), row); });
  ControlInfo *target = Control(kTarget);
  EXPECT_EQ(TargetState(), State::Hidden);
  struct Case {
    UINT32 mode;
    AccessLevel level;
    State expected;
  };
  const Case cases[] = {
      {2, AccessLevel::User, State::Greyed}, {3, AccessLevel::User, State::Hidden},
      {1, AccessLevel::User, State::Active}, {2, AccessLevel::Administrator, State::Active},
      {3, AccessLevel::None, State::Active},
  };
  for (const Case &c : cases) {
    target->Flags = (target->Flags & ~control_flags::kAccessModeMask) | (c.mode << control_flags::kAccessModeShift);
    gAccessLevel = static_cast<UINT32>(c.level);
    EXPECT_EQ(TargetState(), c.expected) << "mode " << c.mode << " level " << gAccessLevel;
  }
}

TEST_F(ControlConditions, OptionsHiddenByTheirSuppressIfAreNotOffered) {
  forms::FormSet formSet = NewFormSet();
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  const EFI_STRING_ID always = strings_.Add(u"Always");
  const EFI_STRING_ID hidden = strings_.Add(u"Hidden");
  const EFI_STRING_ID grey = strings_.Add(u"Grey");
  auto option = [](EFI_STRING_ID text, UINT8 value) {
    return forms::Opcode(forms::Op::OneOfOption,
                         {static_cast<UINT8>(text), static_cast<UINT8>(text >> 8), 0, 0, value});
  };
  // CONDITION(true) { option } END, in the one-of's scope.
  auto wrapped = [&](forms::Op condition, EFI_STRING_ID text, UINT8 value) {
    forms::Bytes bytes = forms::Opcode(condition, {}, true);
    for (const forms::Bytes &part : {Expr::True().Encoded(), option(text, value), forms::EndOpcode()})
      bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
  };
  form.OneOf({.Prompt = strings_.Add(u"Pick"), .Id = kMode, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
             {{always, 0}},
             {.Opcodes = {wrapped(forms::Op::SuppressIf, hidden, 1), wrapped(forms::Op::GrayOutIf, grey, 2)}});
  form.CheckBox({.Prompt = strings_.Add(u"Switch"), .Id = kSwitch, .VarStore = 1, .VarOffset = 1});
  Load(formSet);

  EFI_HII_HANDLE textHandle = nullptr;
  UINT16 *ids = nullptr;
  UINT64 *values = nullptr;
  UINT16 count = 0;
  UINT16 callback = 0;
  ASSERT_EQ(GetQuestionOptions(*Control(kMode), &textHandle, &ids, &values, &count, &callback, nullptr), EFI_SUCCESS);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(ids[0], always);
  EXPECT_EQ(ids[1], grey);
  EXPECT_EQ(values[1], 2u);
  EXPECT_EQ(textHandle, nullptr);
  EXPECT_EQ(callback, 0);

  // A checkbox offers the engine's two options, whatever its scope holds.
  ASSERT_EQ(GetQuestionOptions(*Control(kSwitch), &textHandle, &ids, &values, &count, nullptr, nullptr), EFI_SUCCESS);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(textHandle, gEngineHiiHandle);
  EXPECT_EQ(ids[0], 6);
  EXPECT_EQ(values[0], 0u);
  EXPECT_EQ(ids[1], 5);
  EXPECT_EQ(values[1], 1u);
  FreePool(ids);
  FreePool(values);
}

// A post manager that records the boxes it is asked to show.
struct BoxRecorder {
  POST_MANAGER_PROTOCOL Protocol{};
  static inline std::vector<std::pair<std::u16string, std::u16string>> Shown;
  static EFI_STATUS EFIAPI Show(CHAR16 *title, CHAR16 *message, UINT8, UINT8 *selection) {
    Shown.emplace_back(title, message);
    *selection = 0;
    return EFI_SUCCESS;
  }
};

TEST_F(ControlConditions, ATrueNoSubmitIfShowsItsErrorAndAFalseOneNothing) {
  forms::FormSet formSet = NewFormSet();
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  const EFI_STRING_ID error = strings_.Add(u"Level must not exceed 5");
  form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kTarget, .VarStore = 1, .VarOffset = 2}, NumericSize::U8, 0, 9,
               1, 0, {.NoSubmitIf = {{error, Expr::Question(kTarget) > Expr::Constant(5)}}});
  Store(std::vector<UINT8>(16, 0));
  Load(formSet);

  BoxRecorder boxes;
  boxes.Protocol.DisplayMessageBox = &BoxRecorder::Show;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &boxes.Protocol),
            EFI_SUCCESS);

  SetCurrent(*Control(kTarget), 2, 1, 5);
  EXPECT_FALSE(CheckNoSubmitIf());
  EXPECT_TRUE(BoxRecorder::Shown.empty());
  SetCurrent(*Control(kTarget), 2, 1, 6);
  EXPECT_EQ(CheckControlCondition(*Record(control_type::kNoSubmitIf)), State::NoSubmitTrue);
  EXPECT_TRUE(CheckNoSubmitIf());
  ASSERT_EQ(BoxRecorder::Shown.size(), 1u);
  EXPECT_EQ(BoxRecorder::Shown[0].first, u"Submit error");
  EXPECT_EQ(BoxRecorder::Shown[0].second, u"Level must not exceed 5");

  // The save it blocks writes nothing at all.
  Machine().ResetCalls();
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_EQ(Machine().Calls("SetVariable"), 0u);
  EXPECT_EQ(Stored(), std::vector<UINT8>(16, 0));
}

TEST_F(ControlConditions, ThisInANoSubmitIfNamesTheQuestionItBelongsTo) {
  forms::FormSet formSet = NewFormSet();
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  const EFI_STRING_ID tooShort = strings_.Add(u"Name too short");
  // NO_SUBMIT_IF LENGTH(THIS) < 2, written out opcode by opcode (the
  // builder has no THIS or LENGTH of its own).
  auto op = [](IfrOp code) { return static_cast<forms::Op>(code); };
  forms::Bytes check = forms::Opcode(forms::Op::NoSubmitIf, {static_cast<UINT8>(tooShort), 0}, true);
  for (const forms::Bytes &part :
       {forms::Opcode(op(IfrOp::This), {}), forms::Opcode(op(IfrOp::Length), {}), forms::Opcode(forms::Op::Uint8, {2}),
        forms::Opcode(forms::Op::LessThan, {}), forms::EndOpcode()})
    check.insert(check.end(), part.begin(), part.end());
  form.String({.Prompt = strings_.Add(u"Name"), .Id = kNameA, .VarStore = 1, .VarOffset = 4}, 0, 4, 0,
              {.Opcodes = {check}});
  Store(std::vector<UINT8>(16, 0));
  Load(formSet);
  const ControlInfo &record = *Record(control_type::kNoSubmitIf);
  struct Case {
    std::u16string name;
    State expected;
  };
  const Case cases[] = {
      {u"a", State::NoSubmitTrue},
      {u"abc", State::Active},
      {u"", State::Active},  // an empty text cannot be measured: the condition fails
  };
  for (const Case &c : cases) {
    for (UINT16 i = 0; i < 4; ++i) SetCurrent(*Control(kNameA), 4 + 2 * i, 2, i < c.name.size() ? c.name[i] : 0);
    EXPECT_EQ(CheckControlCondition(record), c.expected) << std::string(c.name.begin(), c.name.end());
  }
}

}  // namespace
