// The linear layout and the two lists over the real focus manager: where
// items go, which item the keys focus and how far the list scrolls, the
// ends of both lists, the page keys, nested lists and re-linking.
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/widgets/horizontal_list_container.h"
#include "ui/widgets/linear_layout.h"
#include "ui/widgets/vertical_list_container.h"

namespace {

using namespace widget_test;

class Item : public CWidget {
 public:
  using CWidget::CWidget;
  void Activate() override { ++activations; }
  int activations = 0;
};

class Lists : public FocusWidgetTest {
 protected:
  // count focusable items of width x height under the container.
  std::vector<Item *> Fill(CControl *container, int count, INT32 width, INT32 height) {
    std::vector<Item *> items;
    for (int i = 0; i < count; ++i) {
      auto *item = new Item(container->GetContentView());
      item->Release();
      item->GetView()->SetWidth(width);
      item->GetView()->SetHeight(height);
      item->SetInteractive(true);
      item->SetState(ControlState::Normal);
      item->RegisterFocusable();
      items.push_back(item);
    }
    return items;
  }
  template <typename List>
  List *MakeList(INT32 width, INT32 height) {
    auto *list = Make<List>();
    list->GetView()->SetWidth(width);
    list->GetView()->SetHeight(height);
    return list;
  }
};

TEST_F(Lists, ColumnSkipsHiddenItemsAndForgetsRemovedOnes) {
  CView column(nullptr);
  auto *layout = new CLinearLayout(LinearOrientation::Vertical, 5, 10);
  column.SetLayout(layout);
  layout->Release();
  CView *items[3];
  for (CView *&item : items) {
    item = new CView(&column);
    item->SetHeight(40);
    column.OnChildAdded(item);
  }
  layout->Arrange(&column);
  EXPECT_EQ(items[0]->GetY(), 5);
  EXPECT_EQ(items[1]->GetY(), 55);
  EXPECT_EQ(items[2]->GetY(), 105);
  items[1]->SetVisible(false);
  layout->Arrange(&column);
  EXPECT_EQ(items[2]->GetY(), 55);

  // A removed child never comes back with a re-link.
  column.RemoveChild(items[1]);
  layout->Link(&column);
  EXPECT_EQ(column.GetFirstChild(), items[0]);
  EXPECT_EQ(items[0]->GetNextSibling(), items[2]);
  EXPECT_EQ(column.GetLastChild(), items[2]);
  EXPECT_EQ(layout->Items().Count(), 2u);
}

TEST_F(Lists, ArrowsMoveThroughAColumnScrollItInViewAndStopAtTheEnds) {
  auto *list = MakeList<CVerticalListContainer>(200, 100);
  auto items = Fill(list, 6, 200, 40);
  GetEventLoop()->BroadcastSetFocus(items[0]->GetView());
  EXPECT_EQ(list->GetCurrentItem(), items[0]->GetView());

  // Up on the first item runs Home: the focus stays.
  EXPECT_TRUE(list->OnKey(3));
  EXPECT_EQ(Focused(), items[0]->GetView());

  EXPECT_TRUE(list->OnKey(4));
  EXPECT_EQ(Focused(), items[1]->GetView());
  EXPECT_TRUE(list->OnKey(4));
  EXPECT_EQ(Focused(), items[2]->GetView());
  // The third item ends at 120, below the viewport: the content slides up
  // so that its bottom meets the viewport's.
  EXPECT_EQ(list->slideView, list->GetContentView());
  EXPECT_EQ(list->slideEndY, -20);

  // A focused item's Down comes to the list as a command.
  items[2]->OnKey(4);
  EXPECT_EQ(Focused(), items[3]->GetView());
  for (int i = 0; i < 4; ++i) list->OnKey(4);
  EXPECT_EQ(Focused(), items[5]->GetView());  // no wrap-around

  // Home goes back to the first item, aligned to the top.
  list->GetContentView()->SetY(-140);
  EXPECT_TRUE(list->OnKey(18));
  EXPECT_EQ(Focused(), items[0]->GetView());
  EXPECT_EQ(list->slideEndY, 0);
}

TEST_F(Lists, PageKeysTurnTheColumnByWhatIsVisibleAndStopAtBothEnds) {
  auto *list = MakeList<CVerticalListContainer>(200, 100);
  auto items = Fill(list, 6, 200, 40);
  CView *content = list->GetContentView();
  ASSERT_EQ(content->GetHeight(), 240);
  GetEventLoop()->BroadcastSetFocus(items[0]->GetView());
  const struct {
    UINT32 action;
    INT32 y;
    int focused;
  } steps[] = {
      {6, -80, 3},                         // the first partly hidden item comes to the top
      {6, -140, 4},                        // the last step only reaches the end
      {6, -140, 4},                        // at the end nothing moves
      {5, -60, 2},  {5, 0, 0}, {5, 0, 0},  // at the top nothing moves
  };
  for (const auto &s : steps) {
    EXPECT_TRUE(list->OnKey(s.action));
    EXPECT_EQ(content->GetY(), s.y) << "after action " << s.action;
    if (s.y != 0) {
      EXPECT_EQ(Focused(), items[s.focused]->GetView()) << "after action " << s.action;
    }
  }

  // A column that fits its list does not page.
  auto *fitting = MakeList<CVerticalListContainer>(200, 100);
  Fill(fitting, 2, 200, 40);
  EXPECT_TRUE(fitting->OnKey(6));
  EXPECT_EQ(fitting->GetContentView()->GetY(), 0);
}

TEST_F(Lists, RowWrapsAtItsEndsUnlessItStopsThere) {
  for (bool stops : {false, true}) {
    auto *row = MakeList<CHorizontalListContainer>(200, 40);
    PropertyList list;
    list.Add(400, {UINT8(stops)}).AddU32(347, 4);
    row->ApplyProperties(list.Head());
    auto items = Fill(row, 3, 90, 40);
    GetEventLoop()->BroadcastSetFocus(items[2]->GetView());
    row->GetContentView()->SetX(-74);  // the last item in view, at the right
    if (stops) {
      EXPECT_FALSE(row->OnKey(2));
      EXPECT_EQ(Focused(), items[2]->GetView());
      EXPECT_EQ(sink_->codes.back(), 0x9007u);  // the key went past the row
    } else {
      EXPECT_TRUE(row->OnKey(2));
      EXPECT_EQ(Focused(), items[0]->GetView());
      // The first item starts left of the viewport: it aligns at the left
      // edge plus the margin.
      EXPECT_EQ(row->slideEndX, 4);
      EXPECT_TRUE(row->OnKey(1));
      EXPECT_EQ(Focused(), items[2]->GetView());
    }
  }
}

TEST_F(Lists, RowThatSelectsOnFocusActivatesTheItemItMovesTo) {
  auto *row = MakeList<CHorizontalListContainer>(400, 40);
  PropertyList list;
  list.Add(388, {1});
  row->ApplyProperties(list.Head());
  auto items = Fill(row, 3, 90, 40);
  GetEventLoop()->BroadcastSetFocus(items[0]->GetView());
  row->OnKey(2);
  EXPECT_EQ(items[1]->activations, 1);
  EXPECT_EQ(items[0]->activations, 0);
}

TEST_F(Lists, OuterListRemembersTheNestedListNotItsItem) {
  auto *outer = MakeList<CVerticalListContainer>(300, 300);
  auto *inner = new CVerticalListContainer(outer->GetContentView());
  inner->Release();
  inner->GetView()->SetWidth(300);
  inner->GetView()->SetHeight(120);
  auto items = Fill(inner, 3, 300, 40);
  GetEventLoop()->BroadcastSetFocus(items[1]->GetView());
  EXPECT_EQ(inner->GetCurrentItem(), items[1]->GetView());
  EXPECT_EQ(outer->GetCurrentItem(), inner->GetView());
  // Removing the current item leaves no dangling current item.
  inner->GetContentView()->RemoveChild(items[1]->GetView());
  EXPECT_EQ(inner->GetCurrentItem(), nullptr);
  EXPECT_TRUE(inner->OnKey(4));  // nothing to move from: handled, nothing happens
}

TEST_F(Lists, EndOfAnEmptyColumnDoesNothing) {
  auto *list = MakeList<CVerticalListContainer>(200, 100);
  EXPECT_TRUE(list->OnKey(19));
  EXPECT_TRUE(list->OnKey(CVerticalListContainer::kFlashLastItem));
  EXPECT_EQ(Focused(), nullptr);
}

}  // namespace
