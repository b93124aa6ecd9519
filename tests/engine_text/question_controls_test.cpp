// What the question kinds of the text screen share: the focus rule read
// from the control's conditions, and whether a password question holds a
// password in the current values.
#include "engine/core/password_value.h"
#include "engine/forms/text/engine_object.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::Expr;
using forms::NumericSize;

constexpr UINT16 kMode = 0x100;  // one-of at byte 0: 0 active, 1 greyed, 2 hidden
constexpr UINT16 kRow = 0x200;   // inside both conditions
constexpr UINT16 kPassword = 0x300;
constexpr UINT16 kPasswordOffset = 8;
constexpr UINT16 kPasswordCharacters = 4;  // fills the store to its end
constexpr UINT16 kStoreSize = kPasswordOffset + 2 * kPasswordCharacters;

// A kind that follows the shared focus rule.
class FocusProbe : public ControlObject {
 public:
  EFI_STATUS SetFocus(bool gain) override { return SetFocusWhenActive(gain); }
};

class QuestionControls : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet(kListGuid, kStoreSize);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = kMode, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
               {{strings_.Add(u"Active"), 0}, {strings_.Add(u"Greyed"), 1}, {strings_.Add(u"Hidden"), 2}});
    form.SuppressIf(Expr::IdEquals(kMode, 2), [&] {
      form.GrayOutIf(Expr::IdEquals(kMode, 1), [&] {
        form.Numeric({.Prompt = strings_.Add(u"Row"), .Id = kRow, .VarStore = 1, .VarOffset = 1}, NumericSize::U8, 0, 9,
                     1);
      });
    });
    form.Password({.Prompt = strings_.Add(u"Password"), .Id = kPassword, .VarStore = 1, .VarOffset = kPasswordOffset},
                  0, kPasswordCharacters);
    Store(std::vector<UINT8>(kStoreSize, 0));
    Load(formSet);
    ASSERT_EQ(probe_.Initialize(Control(kRow)), EFI_SUCCESS);
  }
  void Mode(UINT8 mode) { SetCurrent(*Control(kMode), 0, 1, mode); }
  void Password(const char16_t *text) {
    for (UINT16 i = 0; i < kPasswordCharacters; ++i) {
      const UINT16 character = text[i];
      SetCurrent(*Control(kPassword), kPasswordOffset + 2 * i, 2, character);
    }
  }

  FocusProbe probe_;
};

TEST_F(QuestionControls, FocusIsGainedOnlyByAnActiveControl) {
  struct Case {
    UINT8 mode;
    EFI_STATUS status;
  };
  for (const Case &c : {Case{0, EFI_SUCCESS}, Case{1, EFI_UNSUPPORTED}, Case{2, EFI_UNSUPPORTED}}) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode});
    probe_.SetFocus(false);
    Mode(c.mode);
    EXPECT_EQ(probe_.SetFocus(true), c.status);
    EXPECT_EQ(probe_.Focused(), c.status == EFI_SUCCESS);
  }
}

TEST_F(QuestionControls, AFocusedControlThatBecomesUnavailableKeepsItUntilItLosesIt) {
  ASSERT_EQ(probe_.SetFocus(true), EFI_SUCCESS);
  Mode(2);
  EXPECT_EQ(probe_.SetFocus(true), EFI_UNSUPPORTED);
  EXPECT_TRUE(probe_.Focused());
  EXPECT_EQ(probe_.SetFocus(false), EFI_SUCCESS);
  EXPECT_FALSE(probe_.Focused());
}

TEST_F(QuestionControls, APasswordIsSetWhenItsFirstCharacterIsNotZero) {
  struct Case {
    const char16_t *value;
    bool set;
  };
  // "\0bc" keeps later characters behind an empty first one; "wxyz" fills
  // every character up to the end of the store without a terminator.
  for (const Case &c :
       {Case{u"\0\0\0\0", false}, Case{u"a\0\0\0", true}, Case{u"\0bc\0", false}, Case{u"wxyz", true}}) {
    Password(c.value);
    EXPECT_EQ(IsPasswordControlSet(*Control(kPassword)), c.set);
  }
}

}  // namespace
