// Page tables into node trees: roots by kind or by the absence of row 0,
// children in row order whichever comes first, several trees from one
// table, the row's handler and text in its item, and shared layout groups.
#include "ui/widgets/page_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory.h"
#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/views/property_record.h"

namespace {

constexpr UINT32 kLabelKind = 0x10013;

UINT32 RootsByOwnId(const PageTableRow &row) { return row.OwnId >= 60 ? kPageRootKind : kLabelKind; }
UINT32 NoRoots(const PageTableRow &) { return kLabelKind; }

void OnRow(SetupNodeItem *, void *, UINT32, void *) {}

PageTableRow Row(UINT32 parent, UINT32 own, INT32 layout, WidgetType type = WidgetType::StaticText) {
  PageTableRow row;
  row.Type = type;
  row.ParentId = parent;
  row.OwnId = own;
  row.LayoutIndex = layout;
  return row;
}

// The tree as text: own ids, children in brackets.
std::string Shape(const SetupNode *node) {
  std::string text = std::to_string(node->SubId);
  if (node->FirstChild == nullptr) return text;
  text += "[";
  for (const SetupNode *child = node->FirstChild; child != nullptr; child = child->Next)
    text += Shape(child) + (child->Next != nullptr ? " " : "");
  return text + "]";
}

class PageTable : public ::testing::Test {
 protected:
  void TearDown() override {
    for (SetupNode *root : roots_)
      if (root != nullptr) FreeNodeTree(root);
  }
  UINTN Build(std::span<const PageTableRow> rows, PageRowKind kind, std::span<const LayoutRow> layout = {}) {
    return BuildPageTable(rows, kind, layout, roots_);
  }
  MallocBootServices pool_;
  SetupNode *roots_[4] = {};
};

TEST_F(PageTable, ChildrenKeepRowOrderWhetherParentsComeFirstOrLast) {
  const PageTableRow parentFirst[] = {Row(0, 60, 1), Row(60, 2, 2), Row(2, 3, 3), Row(60, 4, 4)};
  const PageTableRow parentLast[] = {Row(2, 3, 3), Row(60, 2, 2), Row(60, 4, 4), Row(0, 60, 1)};
  ASSERT_EQ(Build(parentFirst, RootsByOwnId), 1u);
  EXPECT_EQ(Shape(roots_[0]), "60[2[3] 4]");
  FreeNodeTree(roots_[0]);
  roots_[0] = nullptr;
  ASSERT_EQ(Build(parentLast, RootsByOwnId), 1u);
  EXPECT_EQ(Shape(roots_[0]), "60[2[3] 4]");
}

TEST_F(PageTable, OneTableHoldsSeveralTrees) {
  const PageTableRow rows[] = {Row(0, 60, 1), Row(60, 5, 2), Row(0, 70, 1), Row(70, 5, 2), Row(0, 80, 1)};
  ASSERT_EQ(Build(rows, RootsByOwnId), 3u);
  EXPECT_EQ(Shape(roots_[0]), "60[5]");
  EXPECT_EQ(Shape(roots_[1]), "70[5]");
  EXPECT_EQ(Shape(roots_[2]), "80");
}

TEST_F(PageTable, ParentZeroMeansRowZeroWhenThereIsOne) {
  // A root whose own id is 0 takes the rows of parent 0 that are no roots.
  const PageTableRow withRowZero[] = {Row(0, 0, 1), Row(0, 7, 2)};
  ASSERT_EQ(Build(withRowZero, NoRoots), 1u);
  EXPECT_EQ(Shape(roots_[0]), "0[7]");
  FreeNodeTree(roots_[0]);
  roots_[0] = nullptr;
  // Without a row 0, rows of parent 0 are roots whatever their kind.
  const PageTableRow withoutRowZero[] = {Row(0, 3, 1), Row(3, 4, 2), Row(0, 9, 3)};
  ASSERT_EQ(Build(withoutRowZero, NoRoots), 2u);
  EXPECT_EQ(Shape(roots_[0]), "3[4]");
  EXPECT_EQ(Shape(roots_[1]), "9");
}

TEST_F(PageTable, NodesCarryTheRowsHandlerTextAndLayoutGroup) {
  PageTableRow button = Row(60, 2, 5, WidgetType::TextButton);
  button.Handler = &OnRow;
  button.StringId = 0x1234;
  button.Format = ValueFormat::Text;
  const PageTableRow rows[] = {Row(0, 60, 1, WidgetType::PopupPageContainer), button, Row(60, 3, 5)};
  const LayoutRow layout[] = {
      {5, 303, LayoutValue(200)},
      {5, 0, {}},  // the shared group of both leaves
      {0, 0, {}},
  };
  ASSERT_EQ(Build(rows, RootsByOwnId, layout), 1u);
  SetupNode *root = roots_[0];
  EXPECT_EQ(root->Item->Kind, kPageRootKind);
  EXPECT_FALSE(root->HasCallback);
  EXPECT_EQ(root->Properties, nullptr);  // no group: no properties

  SetupNode *first = FindNodeById(root, 5);
  ASSERT_EQ(first, root->FirstChild);
  EXPECT_EQ(first->Item->Tag, ItemTag::Board);
  EXPECT_EQ(first->Item->Handler, &OnRow);
  EXPECT_TRUE(first->HasCallback);
  EXPECT_EQ(first->TypeCode, WidgetType::TextButton);
  EXPECT_EQ(first->FormatCode, ValueFormat::Text);
  BoardTextRecord text;
  CopyMem(&text, first->Item->Data, sizeof(text));
  EXPECT_EQ(text.StringId, 0x1234);

  SetupNode *second = first->Next;
  ASSERT_NE(second, nullptr);
  for (SetupNode *leaf : {first, second}) {
    ASSERT_NE(leaf->Properties, nullptr);
    EXPECT_EQ(leaf->Properties->Id, 303u);
    EXPECT_EQ(leaf->Level, UpdateLevel::Content);
  }
}

TEST_F(PageTable, RowsUnderAMissingParentAreNotLost) {
  const PageTableRow rows[] = {Row(0, 60, 1), Row(99, 2, 2)};
  ASSERT_EQ(Build(rows, RootsByOwnId), 2u);
  EXPECT_EQ(Shape(roots_[0]), "60");
  EXPECT_EQ(Shape(roots_[1]), "2");
}

}  // namespace
