// A template question of a driver's form expanded into its copies: one per
// entry of the count its condition tests, each comparing with its entry,
// storing into its entry's u16 and numbered in its prompt, the formset
// told of the expansion when its record asks for that, and a link copy of
// the other formsets' pages named after its page and leading to it.
#include "engine/forms/special/template_copies.h"
#include "engine/core/setup_data.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/pool.h"
#include "tests/forms/questions/form_engine_test.h"
#include "tests/forms/special/one_special_variable.h"

namespace {

using forms::Expr;
using forms::NumericSize;

constexpr UINT16 kCount = 0x300;     // u16 at byte 0: the number of entries
constexpr UINT16 kTemplate = 0x301;  // one-of over the u16 entries from byte 8
constexpr UINT16 kLinkTemplate = 0x302;
constexpr UINT16 kLinkedForm = 2;

class TemplateCopies : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet(kListGuid, 32);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Menu"));
    form.Numeric({.Prompt = strings_.Add(u"Count"), .Id = kCount, .VarStore = 1, .VarOffset = 0}, NumericSize::U16, 0,
                 9, 1);
    form.SuppressIf(Expr::IdEquals(kCount, kTemplateCompareValue), [&] {
      const EFI_STRING_ID entryPrompt = strings_.Add(u"Entry %d");
      strings_.AddLanguage("fr-FR", u"Fran\u00e7ais");
      strings_.Translate(entryPrompt, "fr-FR", u"Entr\u00e9e %d");
      form.OneOf({.Prompt = entryPrompt, .Id = kTemplate, .VarStore = 1, .VarOffset = 8}, NumericSize::U16,
                 {{strings_.Add(u"Template"), 0}});
      form.Ref({.Prompt = strings_.Add(u"Driver Page"), .Id = kLinkTemplate}, kLinkedForm);
    });
    formSet.AddForm(kLinkedForm, strings_.Add(u"Linked")).Text(strings_.Add(u"Inside"));
    std::vector<UINT8> stored(32, 0);
    stored[0] = 3;
    Store(stored);
    Load(formSet);
    // The driver's store is a special variable of the setup data.
    const SpecialVariableRecord record{kStoreGuid, static_cast<UINT16>(kind_), special_flags::kAnnounceExpansion, 0, 0,
                                       {}};
    special_test::UseSpecialVariable(list_, record);
  }
  void TearDown() override {
    special_test::ForgetSetupData();
    FormEngineTest::TearDown();
  }
  std::vector<UINT8> list_;
  SpecialKind kind_ = SpecialKind::MenuEntries;
};

TEST_F(TemplateCopies, OneCopyPerEntryComparingStoringAndNumberedByIt) {
  const ControlInfo &pattern = *Control(kTemplate);
  const std::optional<SpecialVariable> record = TemplateRecord(pattern);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Kind, SpecialKind::MenuEntries);
  EXPECT_FALSE(TemplateRecord(*Control(kCount))) << "an ordinary question";
  ASSERT_EQ(TemplateEntryCount(pattern), 3);

  EFI_STRING_ID prompts[3] = {};
  for (UINT16 entry = 0; entry < 3; ++entry) {
    SCOPED_TRACE(entry);
    TemplateCopy copy = CopyTemplateForEntry(pattern, *record, entry, static_cast<UINT16>(entry + 1));
    ASSERT_NE(copy.Control, nullptr);
    EXPECT_EQ(GetConditionCompareValue(*copy.Control, nullptr), entry);
    EXPECT_EQ(GetQuestionVarOffset(*copy.Control), entry * 2);
    const std::u16string number(1, char16_t(u'1' + entry));
    EXPECT_EQ(TextOf(copy.Control->Prompt), u"Entry " + number);
    // Numbered in each language, so that the row follows a language change.
    PoolPtr<CHAR16> french(GetHiiStringCopy(copy.Control->Handle(), copy.Control->Prompt, u"fr-FR"));
    ASSERT_TRUE(french);
    EXPECT_EQ(std::u16string(french.get()), u"Entr\u00e9e " + number);
    prompts[entry] = copy.Control->Prompt;
    FreeTemplateCopy(copy);
  }
  EXPECT_NE(prompts[0], prompts[1]);
  EXPECT_NE(prompts[1], prompts[2]);
  // A page made again copies its entries again: a position keeps its
  // string instead of adding one to the package each time.
  TemplateCopy again = CopyTemplateForEntry(pattern, *record, 2, 2);
  ASSERT_NE(again.Control, nullptr);
  EXPECT_EQ(again.Control->Prompt, prompts[1]);
  EXPECT_EQ(TextOf(again.Control->Prompt), u"Entry 2");
  FreeTemplateCopy(again);
  EXPECT_EQ(GetConditionCompareValue(pattern, nullptr), kTemplateCompareValue) << "the template itself is unchanged";

  calls_.clear();
  AnnounceTemplateExpansion(pattern, *record);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].Action, EFI_BROWSER_ACTION_CHANGED);
  EXPECT_EQ(calls_[0].Question, kExpansionQuestionId);
}

// The formset under test is one the setup data does not cover, so its top
// page is the only other formset's page there is.
class DynamicPageLinks : public TemplateCopies {
 protected:
  DynamicPageLinks() { kind_ = SpecialKind::DynamicPageLinks; }
};

TEST_F(DynamicPageLinks, ALinkCopyNamesItsPageAndLeadsToIt) {
  const ControlInfo &pattern = *Control(kLinkTemplate);
  const std::optional<SpecialVariable> record = TemplateRecord(pattern);
  ASSERT_TRUE(record);
  const UINT32 topPage = PageOfForm(1);
  PageInfo *top = nullptr;
  ASSERT_EQ(GetPageInfo(topPage, &top), EFI_SUCCESS);
  ASSERT_NE(top->Flags & page_flags::kDynamicTop, 0u);

  TemplateCopy first = CopyTemplateForEntry(pattern, *record, 0, 1);
  ASSERT_NE(first.Control, nullptr);
  EXPECT_EQ(TextOf(first.Control->Prompt), u"Driver") << "the formset's title, which its top page shows";
  EXPECT_EQ(TextOf(GetPromptToken(QuestionOf(*first.Control))), u"Driver") << "the copy's opcode says the same";
  EXPECT_EQ(first.Control->DestinationPage, top->PageIndex);
  EXPECT_EQ(top->ParentPage, first.Control->PageIndex) << "the page leads back to the link's page";
  const UINT16 linkPage = first.Control->PageIndex;
  FreeTemplateCopy(first);

  // No such page: the template's text and destination stay.
  TemplateCopy past = CopyTemplateForEntry(pattern, *record, 2, 3);
  ASSERT_NE(past.Control, nullptr);
  EXPECT_EQ(TextOf(past.Control->Prompt), u"Driver Page");
  EXPECT_EQ(past.Control->DestinationPage, pattern.DestinationPage);
  FreeTemplateCopy(past);
  EXPECT_EQ(TextOf(pattern.Prompt), u"Driver Page") << "the template itself is unchanged";

  // A driver's update has its formset parsed again: the way back stays.
  gSetupDataSection = nullptr;
  FreeHiiFormData();
  gVariableInfoTable = engineVariables_.data();
  gVariableInfoTableSize = engineVariables_.size();
  ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
  gSetupDataSection = list_.data();
  ASSERT_EQ(GetPageInfo(PageOfForm(1), &top), EFI_SUCCESS);
  EXPECT_EQ(top->ParentPage, linkPage);
}

}  // namespace
