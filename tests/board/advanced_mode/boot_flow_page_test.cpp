// The page that only a boot flow opens: a boot-flow request picks its start
// page by the formset's class and subclass and the form, and the first
// form of the boot-flow formset gets a form page only once a request chose
// a page.
#include <gtest/gtest.h>

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_mode.h"
#include "board/advanced_mode/form_item_list.h"
#include "board/advanced_mode/form_page_stack.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/handshake.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

constexpr EFI_GUID kBootFlowFormSet = {0x80E1202E, 0x2697, 0x4264, {0x9C, 0xC9, 0x80, 0x76, 0x2C, 0x3E, 0x58, 0x63}};
constexpr EFI_GUID kOtherFormSet = {0x3C5A61D0, 0x7E42, 0x4B19, {0xA0, 0x6D, 0x52, 0x81, 0xC4, 0x3F, 0x19, 0x7B}};
// The boot flows of the table: 1 opens form 1 of class 0xF00C, 2 form 1
// of class 0x40.
constexpr UINT32 kShellFlow = 1;
constexpr UINT32 kSetupPageFlow = 2;
constexpr UINT16 kShellClass = 0xF00C;
constexpr UINT16 kFirstForm = 1;
constexpr UINT16 kSecondForm = 2;

class BootFlowPageTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    gBootFlowStartPage = kNoStartPage;
    gEnterSetup = 0;
  }
  void TearDown() override {
    FreeNodeTree(gRefreshPageNode);
    gRefreshPageNode = nullptr;
    FormEngineTest::TearDown();
  }
  // A formset of class 0xF00C: the root's two tabs, forms 1 and 2.
  void LoadFormSet(const EFI_GUID &guid) {
    forms::FormSet set({.Guid = guid,
                        .Title = strings_.Add(u"Board"),
                        .Help = strings_.Add(u"Board help"),
                        .Class = kShellClass,
                        .SubClass = 0});
    set.VarStoreEfi(1, kStoreGuid, kStoreName, kStoreAttributes, 16);
    forms::Form &root = set.AddForm(advanced_form::kRoot, strings_.Add(u"Root"));
    root.Ref({.Prompt = strings_.Add(u"First"), .Id = 0x2001}, kFirstForm);
    root.Ref({.Prompt = strings_.Add(u"Second"), .Id = 0x2002}, kSecondForm);
    set.AddForm(kFirstForm, strings_.Add(u"First")).Text(strings_.Add(u"Flow page"));
    set.AddForm(kSecondForm, strings_.Add(u"Second")).Text(strings_.Add(u"Other page"));
    Store(std::vector<UINT8>(16, 0));
    Load(set);
  }
  void RequestBootFlow(UINT32 flow) {
    ASSERT_EQ(RT()->SetVariable(const_cast<CHAR16 *>(u"BootFlow"), const_cast<EFI_GUID *>(&gBootFlowVariableGuid),
                                EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(flow), &flow),
              EFI_SUCCESS);
    HandleBootFlowRequest();
  }
  UINTN PageIndexOf(UINT16 formId) {
    for (UINT32 index = 0; index < GetPageCount(); ++index) {
      PageInfo *page = nullptr;
      if (GetPageInfo(index, &page) == EFI_SUCCESS && page->HasHandle() && page->FormId == formId) return index;
    }
    ADD_FAILURE() << "no page of form " << formId;
    return kNoStartPage;
  }
  // The form pages built for all pages, as the advanced mode builds them.
  bool HasFormPage(UINT16 formId) {
    OpenAdvancedModeSetup();
    BuildAdvancedModePages();
    EXPECT_NE(gRefreshPageNode, nullptr);
    BuildFormItemList(0, GetPageCount());
    return FindFormPageByFormId(formId) != nullptr;
  }
};

TEST_F(BootFlowPageTest, ARequestOpensTheFirstPageOfItsClassAndForm) {
  LoadFormSet(kOtherFormSet);
  RequestBootFlow(kSetupPageFlow);  // class 0x40: no such formset
  EXPECT_EQ(gBootFlowStartPage, kNoStartPage);
  EXPECT_EQ(gEnterSetup, 0);
  RequestBootFlow(kShellFlow);
  EXPECT_EQ(gBootFlowStartPage, PageIndexOf(kFirstForm));
  EXPECT_EQ(gEnterSetup, 1);
}

struct FirstFormCase {
  const char *Name;
  EFI_GUID FormSet;
  UINT32 Flow;  // 0: none
  bool FirstFormPage;
};

class BootFlowFirstFormTest : public BootFlowPageTest, public testing::WithParamInterface<FirstFormCase> {};

TEST_P(BootFlowFirstFormTest, HasAFormPageOnlyOnRequest) {
  const FirstFormCase &c = GetParam();
  LoadFormSet(c.FormSet);
  if (c.Flow != 0) RequestBootFlow(c.Flow);
  EXPECT_EQ(HasFormPage(kFirstForm), c.FirstFormPage);
  EXPECT_TRUE(FindFormPageByFormId(kSecondForm) != nullptr) << "the formset's other form keeps its page";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootFlowFirstFormTest,
    testing::Values(FirstFormCase{"FlowFormSetWithoutRequest", kBootFlowFormSet, 0, false},
                    FirstFormCase{"FlowFormSetWithRequestForNoPage", kBootFlowFormSet, kSetupPageFlow, false},
                    FirstFormCase{"FlowFormSetWithRequestForItsPage", kBootFlowFormSet, kShellFlow, true},
                    FirstFormCase{"OtherFormSetWithoutRequest", kOtherFormSet, 0, true}),
    [](const testing::TestParamInfo<FirstFormCase> &info) { return std::string(info.param.Name); });

}  // namespace
