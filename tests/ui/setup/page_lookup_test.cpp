// Engine pages found by form id within the board's setup formset only, by
// index and by form and formset, and a form page opened by its page index
// becoming the current one with the focus on its first row.
#include <gtest/gtest.h>

#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/form_page_rows.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/page_lookup.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

class PageLookupTest : public FormEngineTest {
 protected:
  void LoadForms(const EFI_GUID &guid) {
    forms::FormSet formSet = NewFormSet(guid);
    forms::Form &main = formSet.AddForm(1, strings_.Add(u"Main"));
    main.CheckBox({.Prompt = strings_.Add(u"Flag"), .Id = 0x801, .VarStore = 1, .VarOffset = 0});
    main.Ref({.Prompt = strings_.Add(u"More"), .Id = 0x802, .Flags = forms::question_flags::kCallback}, 2);
    forms::Form &more = formSet.AddForm(2, strings_.Add(u"More"));
    more.CheckBox({.Prompt = strings_.Add(u"Other"), .Id = 0x803, .VarStore = 1, .VarOffset = 1});
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
  }
};

TEST_F(PageLookupTest, FormIdsAreLookedUpInTheBoardsFormSetOnly) {
  LoadForms(kBoardSetupFormSetGuid);
  PageInfo *more = FindPageByKey(2);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->FormId, 2);
  EXPECT_EQ(FindPageByKey(9), nullptr);
  EXPECT_EQ(FindPageById(more->PageIndex), more);
  EXPECT_EQ(FindPageById(GetPageCount()), nullptr);
  EXPECT_EQ(FindPageByFormAndGuid(2, kBoardSetupFormSetGuid), more);
  EXPECT_EQ(FindPageByFormAndGuid(2, kListGuid), nullptr);
}

TEST_F(PageLookupTest, AnotherFormSetsFormsAreFoundOnlyWithItsGuid) {
  LoadForms(kListGuid);
  EXPECT_EQ(FindPageByKey(1), nullptr);
  PageInfo *main = FindPageByFormAndGuid(1, kListGuid);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->FormId, 1);
}

class FormPagesTest : public PageLookupTest {
 protected:
  // Two form-page nodes, each with its rows under a frame.
  void SetUp() override {
    PageLookupTest::SetUp();
    LoadForms(kListGuid);
    for (UINT16 form = 1; form <= 2; ++form) {
      PageInfo *page = FindPageByFormAndGuid(form, kListGuid);
      ASSERT_NE(page, nullptr);
      SetupNode *node = new SetupNode{};
      node->Item = new SetupNodeItem{.Tag = ItemTag::Engine, .Kind = item_kind::kFormPageNode, .Data = page};
      SetupNode *rows = new SetupNode{};
      rows->NodeId = node_id::kFormRows;
      AppendChildNode(node, rows);
      BuildFormPageRows(rows, *page);
      nodes_[form - 1] = node;
    }
    nodes_[0]->Next = nodes_[1];
    gFormPageNodes = nodes_[0];
  }
  void TearDown() override {
    gFormPageNodes = nullptr;
    gCurrentFormPageNode = nullptr;
    gFocusItem = nullptr;
    ResetShownPages();
    nodes_[0]->Next = nullptr;
    FreeNodeTree(nodes_[0]);
    FreeNodeTree(nodes_[1]);
    PageLookupTest::TearDown();
  }
  const PageInfo *PageOf(int index) const { return static_cast<const PageInfo *>(nodes_[index]->Item->Data); }
  SetupNode *nodes_[2] = {};
};

TEST_F(FormPagesTest, AFormPageOpensByItsPageIndex) {
  OpenFormPageById(PageOf(1)->PageIndex);
  EXPECT_EQ(gCurrentFormPageNode, nodes_[1]);
  EXPECT_EQ(gCurrentPageId, PageOf(1)->PageIndex);
  ASSERT_NE(gFocusItem, nullptr);
  EXPECT_EQ(gFocusItem, nodes_[1]->FirstChild->FirstChild->Item);
  EXPECT_EQ(static_cast<const ControlInfo *>(gFocusItem->Data)->QuestionId, 0x803);

  // An index no node shows changes nothing.
  OpenFormPageById(static_cast<UINT16>(GetPageCount() + 3));
  EXPECT_EQ(gCurrentFormPageNode, nodes_[1]);
}

TEST_F(FormPagesTest, ALinkOpensItsPageUnlessItsCallbackFails) {
  OpenFormPageById(PageOf(0)->PageIndex);
  SetupNodeItem *link = nodes_[0]->FirstChild->FirstChild->Next->FirstChild->Item;
  ASSERT_EQ(static_cast<const ControlInfo *>(link->Data)->QuestionId, 0x802);
  WidgetEventRecord activate{WidgetEvent::Activate};

  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) { return EFI_DEVICE_ERROR; };
  OnNodeWidgetEvent(link, &activate, nullptr);
  EXPECT_EQ(gCurrentFormPageNode, nodes_[0]);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_[0].Question, 0x802);

  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) { return EFI_SUCCESS; };
  OnNodeWidgetEvent(link, &activate, nullptr);
  EXPECT_EQ(gCurrentFormPageNode, nodes_[1]);
}

}  // namespace
