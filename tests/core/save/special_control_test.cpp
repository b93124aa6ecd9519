// Choosing a special row of a driver's form: its record's action runs for
// the entry the row's condition names, and a row that names no special
// variable does nothing.
#include "engine/core/save/special_control.h"
#include "engine/core/setup_data.h"
#include "engine/forms/special/special_variables.h"
#include "tests/forms/questions/form_engine_test.h"
#include "tests/forms/special/one_special_variable.h"

namespace {

using forms::Expr;
using forms::NumericSize;

constexpr UINT16 kEntries = 0x400;  // u16 at byte 0 of the driver's store
constexpr UINT16 kRow = 0x401;      // the row of entry 2
constexpr UINT16 kEntry = 2;

class SpecialControl : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Tools"));
    form.Numeric({.Prompt = strings_.Add(u"Entries"), .Id = kEntries, .VarStore = 1, .VarOffset = 0}, NumericSize::U16,
                 0, 9, 1);
    form.SuppressIf(Expr::IdEquals(kEntries, kEntry), [&] {
      form.Numeric({.Prompt = strings_.Add(u"Run"), .Id = kRow, .VarStore = 1, .VarOffset = 2}, NumericSize::U8, 0, 9,
                   1);
    });
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
  }
  void TearDown() override {
    special_test::ForgetSetupData();
    FormEngineTest::TearDown();
  }
  // The driver's store as the special variable of one record.
  void NameStore(UINT16 flags, SpecialAction action) {
    const SpecialVariableRecord record{
        kStoreGuid, static_cast<UINT16>(SpecialKind::MenuEntries), flags, static_cast<UINT16>(action), 0, {}};
    special_test::UseSpecialVariable(list_, record);
  }
  std::vector<UINT8> list_;
};

TEST_F(SpecialControl, TheFormsetHearsOfTheChosenEntry) {
  NameStore(special_flags::kAction, SpecialAction::FormCallback);
  calls_.clear();
  EXPECT_FALSE(HandleSpecialControl(*Control(kRow))) << "nothing was booted";
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].Action, EFI_BROWSER_ACTION_CHANGED);
  EXPECT_EQ(calls_[0].Question, kRow);
  EXPECT_EQ(calls_[0].Value[0], kEntry);
}

TEST_F(SpecialControl, ARowOfNoSpecialVariableDoesNothing) {
  calls_.clear();
  EXPECT_FALSE(HandleSpecialControl(*Control(kRow)));
  EXPECT_TRUE(calls_.empty());
}

}  // namespace
