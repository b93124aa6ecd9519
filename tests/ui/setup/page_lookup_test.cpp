// Engine pages found by form id within the board's setup formset only, by
// index and by form and formset, and a form page opened by its page index
// becoming the current one with the focus on its first row.
#include <gtest/gtest.h>

#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/form_page_rows.h"
#include "ui/runtime/setup/item_kinds.h"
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
    main.Ref({.Prompt = strings_.Add(u"More"), .Id = 0x802}, 2);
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

TEST_F(PageLookupTest, AFormPageOpensByItsPageIndex) {
  LoadForms(kListGuid);
  // Two form-page nodes, each with its rows under a frame.
  SetupNode *nodes[2] = {};
  for (UINT16 form = 1; form <= 2; ++form) {
    PageInfo *page = FindPageByFormAndGuid(form, kListGuid);
    ASSERT_NE(page, nullptr);
    SetupNode *node = new SetupNode{};
    node->Item = new SetupNodeItem{.Tag = ItemTag::Engine, .Kind = item_kind::kFormPageNode, .Data = page};
    SetupNode *rows = new SetupNode{};
    rows->NodeId = node_id::kFormRows;
    AppendChildNode(node, rows);
    BuildFormPageRows(rows, *page);
    nodes[form - 1] = node;
  }
  nodes[0]->Next = nodes[1];
  gFormPageNodes = nodes[0];

  const auto *more = static_cast<const PageInfo *>(nodes[1]->Item->Data);
  OpenFormPageById(more->PageIndex);
  EXPECT_EQ(gCurrentFormPageNode, nodes[1]);
  EXPECT_EQ(gCurrentPageId, more->PageIndex);
  ASSERT_NE(gFocusItem, nullptr);
  EXPECT_EQ(gFocusItem, nodes[1]->FirstChild->FirstChild->Item);
  EXPECT_EQ(static_cast<const ControlInfo *>(gFocusItem->Data)->QuestionId, 0x803);

  // An index no node shows changes nothing.
  OpenFormPageById(static_cast<UINT16>(GetPageCount() + 3));
  EXPECT_EQ(gCurrentFormPageNode, nodes[1]);

  gFormPageNodes = nullptr;
  gCurrentFormPageNode = nullptr;
  gFocusItem = nullptr;
  ResetShownPages();
  nodes[0]->Next = nullptr;
  FreeNodeTree(nodes[0]);
  FreeNodeTree(nodes[1]);
}

}  // namespace
