// A formset merged while a form page is shown moves the engine's tables:
// the page's nodes then show the records at their new places, and nodes
// of other trees or of board items are left as they were.
#include <gtest/gtest.h>

#include "engine/forms/formsets/dynamic_formsets.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/engine_rebind.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

constexpr UINT16 kFlag = 0x700;
constexpr UINT16 kLevel = 0x701;
constexpr EFI_GUID kSecondGuid = {0x6B1F2C33, 0x4D5E, 0x4A7B, {0x8C, 0x9D, 0x0E, 0x1F, 0x2A, 0x3B, 0x4C, 0x5D}};

class EngineRebindTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.CheckBox({.Prompt = strings_.Add(u"Flag"), .Id = kFlag, .VarStore = 1, .VarOffset = 0});
    form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kLevel, .VarStore = 1, .VarOffset = 1},
                 forms::NumericSize::U8, 0, 9, 1);
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
    const UINT32 index = PageOfForm(1);
    PageInfo *page = nullptr;
    ASSERT_EQ(GetPageInfo(index, &page), EFI_SUCCESS);
    // The item holds both the page's index and a pointer to its record. The pointer goes stale
    // when the tables move; the index is what the test looks the record up by afterwards.
    pageItem_.EnginePageIndex = static_cast<UINT16>(index);
    pageItem_.Data = page;
    for (UINT16 id : {kFlag, kLevel}) BuildQuestionRow(&page_, Control(id));
  }
  void TearDown() override {
    // The next row is read before the current one is freed with its children. The page node and
    // its item are members of the fixture, so only the rows are freed.
    for (SetupNode *row = page_.FirstChild; row != nullptr;) {
      SetupNode *next = row->Next;
      FreeNodeTree(row);
      row = next;
    }
    FormEngineTest::TearDown();
  }
  // A second driver's formset arrives and is merged.
  void MergeAnother() {
    forms::FormSet formSet({.Guid = kSecondGuid, .Title = strings_.Add(u"Other"), .Help = strings_.Add(u"Other help")});
    formSet.VarStoreEfi(1, kStoreGuid, "OtherCfg", kStoreAttributes, 64);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Other"));
    // Sixty-four check boxes of one byte each, at offsets 0 to 63, fill the 64-byte store. The
    // test needs the merge to move a table, and it asserts that one did.
    for (UINT16 id = 0x900; id < 0x940; ++id)
      form.CheckBox({.Prompt = strings_.Add(u"More"), .Id = id, .VarStore = 1, .VarOffset = UINT16(id - 0x900)});
    const EFI_HII_HANDLE handle = Publish(formSet, driver_);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(AddDynamicFormSet(handle, nullptr, 0), EFI_SUCCESS);
  }

  SetupNodeItem pageItem_{.Tag = ItemTag::Engine, .Kind = item_kind::kFormPageNode};
  SetupNode page_{.Item = &pageItem_};
};

TEST_F(EngineRebindTest, APageShownDuringAMergeTakesTheMovedRecords) {
  // This item points at the engine's control table on purpose: its address falls within the moved
  // records, so only its Board tag tells that it must be left alone.
  SetupNodeItem board{.Tag = ItemTag::Board, .Kind = item_kind::kBoardLabel, .Data = gControlData};
  SetupNode boardNode{.Item = &board};
  AppendChildNode(&page_, &boardNode);
  // The old place has to be noted before the merge, because afterwards the globals already name
  // the new one and the stale pointers could not be matched to it.
  const EngineTablesPlace before = CurrentEngineTablesPlace();
  const UINT8 *pagesBefore = gPageList;
  MergeAnother();
  ASSERT_TRUE(gControlData != before.Controls || gPageList != pagesBefore) << "the merge moved nothing";

  BindEnginePagesToNodes(before, &page_);
  PageInfo *page = nullptr;
  ASSERT_EQ(GetPageInfo(pageItem_.EnginePageIndex, &page), EFI_SUCCESS);
  EXPECT_EQ(pageItem_.Data, page);
  int rows = 0;
  // The board node was appended last, so it ends the walk. Row 0 is Flag and row 1 is Level, in
  // the order SetUp built them, and each node within a row must show that row's control.
  for (SetupNode *row = page_.FirstChild; row != &boardNode; row = row->Next, ++rows) {
    const UINT16 id = rows == 0 ? kFlag : kLevel;
    ForEachNode(row, [&](SetupNode *node) { EXPECT_EQ(node->Item->Data, Control(id)) << id; });
  }
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(board.Data, before.Controls) << "a board item's record is its page's";
  // The board node lives on the stack, while TearDown frees each child still attached to the page,
  // so it has to be taken off first.
  RemoveChildNode(&page_, &boardNode);
}

}  // namespace
