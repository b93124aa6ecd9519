// A form page's rows with a template question: one row per entry of its
// list, and when the list changes length only the template's own rows are
// made again, in their place, while other questions' rows stay.
#include <gtest/gtest.h>

#include "engine/core/setup_data.h"
#include "tests/forms/questions/form_engine_test.h"
#include "tests/forms/special/one_special_variable.h"
#include "ui/runtime/setup/form_page_rows.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

using forms::Expr;
using forms::NumericSize;

constexpr UINT16 kCount = 0x300;     // u16 at byte 0: the number of entries
constexpr UINT16 kTemplate = 0x301;  // one-of over the u16 entries from byte 8
constexpr UINT16 kTail = 0x302;      // a question after the template

class FormPageRowsTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet(kListGuid, 32);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Menu"));
    form.Numeric({.Prompt = strings_.Add(u"Count"), .Id = kCount, .VarStore = 1, .VarOffset = 0}, NumericSize::U16, 0,
                 9, 1);
    form.SuppressIf(Expr::IdEquals(kCount, kTemplateCompareValue), [&] {
      form.OneOf({.Prompt = strings_.Add(u"Entry %d"), .Id = kTemplate, .VarStore = 1, .VarOffset = 8},
                 NumericSize::U16, {{strings_.Add(u"Template"), 0}});
    });
    form.CheckBox({.Prompt = strings_.Add(u"Tail"), .Id = kTail, .VarStore = 1, .VarOffset = 30});
    std::vector<UINT8> stored(32, 0);
    stored[0] = 3;
    Store(stored);
    Load(formSet);
    // The driver's store is a special variable of the setup data.
    const SpecialVariableRecord record{kStoreGuid, static_cast<UINT16>(SpecialKind::MenuEntries), 0, 0, 0, {}};
    special_test::UseSpecialVariable(list_, record);
    ASSERT_EQ(GetPageInfo(PageOfForm(1), &page_), EFI_SUCCESS);
  }
  void TearDown() override {
    FreeNodeTree(rows_);
    special_test::ForgetSetupData();
    FormEngineTest::TearDown();
  }
  // The prompt texts of the rows, in order.
  std::vector<std::u16string> Prompts() {
    std::vector<std::u16string> prompts;
    for (SetupNode *row = rows_->FirstChild; row != nullptr; row = row->Next) {
      const auto *control = static_cast<const ControlInfo *>(row->FirstChild->Item->Data);
      prompts.push_back(TextOf(control->Prompt != 0 ? control->Prompt : GetPromptToken(QuestionOf(*control))));
    }
    return prompts;
  }
  SetupNode *LastRow() {
    SetupNode *row = rows_->FirstChild;
    while (row->Next != nullptr) row = row->Next;
    return row;
  }
  std::vector<UINT8> list_;
  PageInfo *page_ = nullptr;
  SetupNode *rows_ = new SetupNode{};
};

TEST_F(FormPageRowsTest, OnlyTheTemplatesOwnRowsFollowItsList) {
  BuildFormPageRows(rows_, *page_);
  EXPECT_EQ(Prompts(), (std::vector<std::u16string>{u"Count", u"Entry 1", u"Entry 2", u"Entry 3", u"Tail"}));
  SetupNode *tail = LastRow();

  SetCurrent(*Control(kCount), 0, 2, 2);
  EXPECT_TRUE(RefreshTemplateRows(rows_, *page_));
  EXPECT_EQ(Prompts(), (std::vector<std::u16string>{u"Count", u"Entry 1", u"Entry 2", u"Tail"}));
  EXPECT_EQ(LastRow(), tail);

  // The same length binds the rows to fresh copies and makes nothing again.
  SetupNode *second = rows_->FirstChild->Next->Next;
  EXPECT_FALSE(RefreshTemplateRows(rows_, *page_));
  EXPECT_EQ(rows_->FirstChild->Next->Next, second);
  EXPECT_EQ(second->FirstChild->Item->Data, second->OwnedCopy.Control);

  SetCurrent(*Control(kCount), 0, 2, 4);
  EXPECT_TRUE(RefreshTemplateRows(rows_, *page_));
  EXPECT_EQ(Prompts(),
            (std::vector<std::u16string>{u"Count", u"Entry 1", u"Entry 2", u"Entry 3", u"Entry 4", u"Tail"}));
  EXPECT_EQ(LastRow(), tail);
}

}  // namespace
