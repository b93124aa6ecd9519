// The drag-sort strip driven by a real press, pointer moves and release:
// where the swaps happen, what the drop reports and re-chains, the focus
// order after it, strips of any length with repeated and zero ids, the id
// record, and the keys at the strip's ends.
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/input_dispatcher.h"
#include "ui/widgets/drag_sort_container.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/widget_property.h"

namespace {

using namespace widget_test;

class Item : public CWidget {
 public:
  using CWidget::CWidget;
};

class DragSort : public FocusWidgetTest {
 protected:
  void SetUp() override {
    FocusWidgetTest::SetUp();
    owner_.ValueSize = 0;
    owner_.OnEvent = [this](UINT32, void *value) {
      const auto *ids = static_cast<const UINT16 *>(value);
      reported_.assign(ids, ids + strip_->GetLayout()->OrderedCount());
    };
  }

  // A strip of count items of the given size, start 0 and spacing 10; item
  // i has id ids[i], or i without ids.
  void MakeStrip(DragStripDirection direction, int count, INT32 width, INT32 height, INT32 length,
                 std::vector<UINT16> ids = {}, bool namesDirection = true) {
    strip_ = Make<CDragSortContainer>();
    strip_->SetContentInsets(0, 0);
    const bool row = direction == DragStripDirection::Row;
    strip_->GetView()->SetWidth(row ? length : width);
    strip_->GetView()->SetHeight(row ? height : length);
    for (int i = 0; i < count; ++i) {
      auto *item = new Item(strip_->GetContentView());
      item->Release();
      item->GetView()->SetWidth(width);
      item->GetView()->SetHeight(height);
      item->GetView()->SetId(ids.empty() ? i : ids[i]);
      item->SetInteractive(true);
      item->SetState(ControlState::Normal);
      item->RegisterFocusable();
      items_.push_back(item->GetView());
    }
    PropertyList list;
    if (namesDirection) list.AddU32(340, static_cast<UINT32>(direction));
    list.AddU32(346, 0).AddU32(347, 10);
    strip_->ApplyProperties(list.Head());
    Bind(strip_);
    Settle();
  }
  std::vector<UINT32> ChildIds() const {
    std::vector<UINT32> ids;
    for (CView *c = strip_->GetContentView()->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
      ids.push_back(c->GetId());
    return ids;
  }

  CDragSortContainer *strip_ = nullptr;
  std::vector<CView *> items_;
  std::vector<UINT16> reported_;
};

TEST_F(DragSort, ItemDraggedPastItsNeighboursMiddleSwapsAndTheDropReportsTheNewOrder) {
  MakeStrip(DragStripDirection::Row, 3, 100, 40, 600);
  ASSERT_EQ(items_[1]->GetX(), 110);
  ASSERT_EQ(items_[2]->GetX(), 220);

  // 50 pixels is not yet B's middle: no swap, and the drop puts A back.
  DragBy(items_[0], 50, 0);
  EXPECT_EQ(items_[0]->GetX(), 0);
  EXPECT_EQ(items_[1]->GetX(), 110);
  EXPECT_EQ(reported_, (std::vector<UINT16>{0, 1, 2}));
  ASSERT_EQ(owner_.Codes(), std::vector<UINT32>{9});

  // At 60 A's right edge meets B's middle: B jumps to 0, A drops at 110.
  // Sideways moves of the pointer never take it off the row.
  DragBy(items_[0], 60, 25);
  EXPECT_EQ(items_[1]->GetX(), 0);
  EXPECT_EQ(items_[0]->GetX(), 110);
  EXPECT_EQ(items_[0]->GetY(), 0);
  EXPECT_EQ(reported_, (std::vector<UINT16>{1, 0, 2}));
  EXPECT_EQ(ChildIds(), (std::vector<UINT32>{1, 0, 2}));
  EXPECT_EQ(FocusOrder(), (std::vector<CView *>{items_[1], items_[0], items_[2]}));

  // Dragged back to the left, past B's middle, A is first again.
  DragBy(items_[0], -60, 0);
  EXPECT_EQ(ChildIds(), (std::vector<UINT32>{0, 1, 2}));
  EXPECT_EQ(items_[0]->GetX(), 0);
}

TEST_F(DragSort, AStripWithoutAnItemReordersButReportsNothing) {
  MakeStrip(DragStripDirection::Row, 3, 100, 40, 600);
  strip_->SetContext(reinterpret_cast<void *>(~UINTN{0}));
  DragBy(items_[2], -170, 0);
  EXPECT_EQ(ChildIds(), (std::vector<UINT32>{2, 0, 1}));
  EXPECT_TRUE(owner_.events.empty());
}

// Boot options are strip ids: Boot0000 is id 0, and a board may list an
// option twice. Twelve items is past any fixed room.
TEST_F(DragSort, EveryItemOfALongColumnIsOrderedOnceWhateverItsId) {
  const std::vector<UINT16> ids = {3, 0, 7, 1, 0, 11, 2, 5, 9, 4, 6, 8};
  MakeStrip(DragStripDirection::Column, 12, 200, 30, 480, ids);
  ASSERT_EQ(strip_->GetContentView()->GetHeight(), 12 * 30 + 11 * 10);

  // The second above the first.
  DragBy(items_[1], 0, -40);
  std::vector<UINT16> expected = ids;
  std::swap(expected[0], expected[1]);
  EXPECT_EQ(reported_, expected);

  // The last to the top, past eleven others: one swap per middle passed.
  DragBy(items_[11], 0, -440);
  expected.insert(expected.begin(), expected.back());
  expected.pop_back();
  EXPECT_EQ(reported_, expected);
  std::vector<UINT32> chained(expected.begin(), expected.end());
  EXPECT_EQ(ChildIds(), chained);
  std::vector<UINT16> sortedReported = reported_, sortedIds = ids;
  std::sort(sortedReported.begin(), sortedReported.end());
  std::sort(sortedIds.begin(), sortedIds.end());
  EXPECT_EQ(sortedReported, sortedIds);
  // Each item still stands where the layout puts it.
  INT32 y = 0;
  for (CView *c = strip_->GetContentView()->GetFirstChild(); c != nullptr; c = c->GetNextSibling(), y += 40)
    EXPECT_EQ(c->GetY(), y);
}

TEST_F(DragSort, AnItemCannotLeaveTheStripAndARemovedDraggedItemIsForgotten) {
  MakeStrip(DragStripDirection::Row, 3, 100, 40, 600);
  DragBy(items_[0], -80, 0);
  EXPECT_EQ(items_[0]->GetX(), 0);
  DragBy(items_[1], 400, 0);
  EXPECT_EQ(ChildIds(), (std::vector<UINT32>{0, 2, 1}));

  // The raised item goes away before the release: the drop orders the
  // rest and touches nothing freed.
  CView *content = strip_->GetContentView();
  GetEventLoop()->BroadcastSetFocus(items_[0]);
  ASSERT_EQ(strip_->GetCurrentItem(), items_[0]);
  items_[0]->OnLeftDown(5, 5, 0, items_[0]);
  Settle();
  content->RemoveChild(items_[0]);
  EXPECT_EQ(strip_->GetCurrentItem(), nullptr);
  strip_->OnLeftUp(0, 0, 0, content);
  EXPECT_EQ(reported_, (std::vector<UINT16>{2, 1}));
}

// A node that names no direction still gets a strip that sizes itself
// and sorts: a column.
TEST_F(DragSort, AStripWithoutADirectionIsAColumn) {
  MakeStrip(DragStripDirection::Column, 3, 200, 30, 300, {}, false);
  EXPECT_EQ(items_[1]->GetY(), 40);
  EXPECT_EQ(items_[2]->GetY(), 80);
  EXPECT_EQ(strip_->GetContentView()->GetHeight(), 3 * 30 + 2 * 10);
  DragBy(items_[2], 0, -40);
  EXPECT_EQ(ChildIds(), (std::vector<UINT32>{0, 2, 1}));
}

TEST_F(DragSort, AnOrderRecordDealsIdsToAsManyItemsAsItHolds) {
  MakeStrip(DragStripDirection::Row, 3, 100, 40, 600, {5, 6, 7});
  UINT16 ids[] = {0, 9};
  strip_->SetFormat(kDragStripOrderKind);
  strip_->SetText(PoolValue(DragStripOrder{kDragStripOrderKind, 2, ids}));
  EXPECT_EQ(ChildIds(), (std::vector<UINT32>{0, 9, 7}));
}

TEST_F(DragSort, ArrowsPastTheEndsGoToTheParentAsUpAndDown) {
  MakeStrip(DragStripDirection::Row, 3, 100, 40, 250);
  GetEventLoop()->BroadcastSetFocus(items_[0]);
  sink_->codes.clear();
  EXPECT_TRUE(strip_->OnKey(1));
  EXPECT_EQ(sink_->codes, std::vector<UINT32>{0x9008});
  EXPECT_EQ(Focused(), items_[0]);

  // A focused item's Right reaches the strip as a command; the third item
  // ends past the viewport, which scrolls it in.
  strip_->OnCommand(0x9007);
  strip_->OnCommand(0x9007);
  EXPECT_EQ(Focused(), items_[2]);
  EXPECT_EQ(strip_->slideEndX, 250 - 320 - 10);
  sink_->codes.clear();
  strip_->OnCommand(0x9007);
  EXPECT_EQ(sink_->codes, std::vector<UINT32>{0x9009});
  // Up and Down are the page's in a row.
  strip_->OnCommand(0x9008);
  EXPECT_EQ(sink_->codes.back(), 0x9008u);
  EXPECT_EQ(Focused(), items_[2]);
}

// The board's boot list: text buttons, each with an icon and a label over
// its own view, dragged as the machine's pointer does it, through the hit
// test, the capture and every pointer listener of the loop.
TEST_F(DragSort, ATextButtonDraggedByThePointerDropsInItsNewPlace) {
  strip_ = Make<CDragSortContainer>();
  strip_->SetContentInsets(0, 0);
  strip_->GetView()->SetWidth(300);
  strip_->GetView()->SetHeight(400);
  PropertyList list;
  list.AddU32(340, static_cast<UINT32>(DragStripDirection::Column)).AddU32(347, 10);
  strip_->ApplyProperties(list.Head());
  for (UINT16 i = 0; i < 3; ++i) {
    auto *button = new CTextButton(strip_->GetContentView());
    button->Release();
    button->GetView()->SetWidth(300);
    button->GetView()->SetHeight(40);
    button->GetView()->SetId(i);
    PropertyList look;
    look.AddU32(static_cast<UINT32>(WidgetProperty::IconPosition), static_cast<UINT32>(IconPosition::Left));
    button->ApplyProperties(look.Head());
    button->SetText(PoolText(u"Boot entry"));
    button->SetInteractive(true);
    button->SetState(ControlState::Normal);
    button->RegisterFocusable();
    items_.push_back(button->GetView());
  }
  Bind(strip_);
  Settle();
  ASSERT_EQ(items_[1]->GetY(), 50);

  CInputDispatcher *dispatcher = GetInputDispatcher();
  dispatcher->PushHitRoot(page_);
  // The second entry, pressed in its label, goes up above the first.
  const INT32 x = items_[1]->GetAbsoluteX() + 150, y = items_[1]->GetAbsoluteY() + 20;
  SendPointer(&CPointerListener::OnLeftDown, x, y);
  for (INT32 dy = 5; dy <= 50; dy += 5) SendPointer(&CPointerListener::OnMove, x, y - dy);
  SendPointer(&CPointerListener::OnLeftUp, x, y - 50);
  dispatcher->PopHitRoot();

  EXPECT_EQ(owner_.Codes(), std::vector<UINT32>{9});
  EXPECT_EQ(reported_, (std::vector<UINT16>{1, 0, 2}));
  EXPECT_EQ(ChildIds(), (std::vector<UINT32>{1, 0, 2}));
  // The first entry is not left under the dropped one.
  EXPECT_EQ(items_[1]->GetY(), 0);
  EXPECT_EQ(items_[0]->GetY(), 50);
}

}  // namespace
