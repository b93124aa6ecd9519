// First-fit placing of a flow's children, its hint-bar mode, the content
// height and the item order after children are raised or removed.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/malloc_boot_services.h"
#include "ui/widgets/flow_layout.h"

namespace {

class FlowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layout_ = CFlowLayout::Create();
    content_.SetLayout(layout_);
    layout_->Release();
  }

  CView *Child(INT32 width, INT32 height) {
    auto *child = new CView(&content_);
    child->SetWidth(width);
    child->SetHeight(height);
    content_.OnChildAdded(child);
    return child;
  }

  std::vector<CView *> Chain() const {
    std::vector<CView *> chain;
    for (CView *child = content_.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
      chain.push_back(child);
    return chain;
  }

  MallocBootServices pool_;
  CView content_{nullptr};
  CFlowLayout *layout_ = nullptr;
};

struct Spot {
  INT32 x, y;
};

void ExpectAt(const CView *view, Spot spot) {
  EXPECT_EQ(view->GetX(), spot.x);
  EXPECT_EQ(view->GetY(), spot.y);
}

TEST_F(FlowLayoutTest, ChildrenWrapAtTheViewsWidth) {
  content_.SetWidth(250);
  layout_->SetHorizontalGap(10);
  layout_->SetVerticalGap(10);
  CView *a = Child(100, 30);
  CView *b = Child(100, 30);
  CView *c = Child(100, 30);
  ExpectAt(a, {0, 0});
  ExpectAt(b, {110, 0});
  ExpectAt(c, {0, 40});
  EXPECT_EQ(layout_->ContentHeight(), 70);
}

TEST_F(FlowLayoutTest, MarginsAndSkipLayoutObstacles) {
  content_.SetWidth(400);
  layout_->SetLeftMargin(5);
  layout_->SetTopMargin(4);
  layout_->SetHorizontalGap(6);
  CView *fixed = Child(50, 50);
  fixed->SetSkipLayout(true);
  fixed->SetX(5);
  fixed->SetY(4);
  CView *first = Child(40, 20);
  layout_->Arrange(&content_);
  ExpectAt(fixed, {5, 4});
  ExpectAt(first, {61, 4});
  // From y 4 to 54, and the top margin counts twice.
  EXPECT_EQ(layout_->ContentHeight(), 58);
}

// A small child fills a gap that an earlier line left open.
TEST_F(FlowLayoutTest, ASmallChildFillsAnEarlierGap) {
  content_.SetWidth(200);
  CView *wide = Child(120, 10);
  CView *tall = Child(120, 10);
  CView *small = Child(60, 10);
  ExpectAt(wide, {0, 0});
  ExpectAt(tall, {0, 10});
  ExpectAt(small, {120, 0});
}

TEST_F(FlowLayoutTest, HintBarModeFillsFromTheBottomRight) {
  content_.SetWidth(500);
  content_.SetHeight(30);
  layout_->mode = FlowMode::FromBottomRight;
  CView *before = Child(100, 20);
  CView *last = Child(100, 20);
  layout_->Arrange(&content_);
  ExpectAt(last, {390, 10});
  ExpectAt(before, {275, 10});
}

TEST_F(FlowLayoutTest, EmptyChildrenNeverCollide) {
  content_.SetWidth(100);
  layout_->SetLeftMargin(3);
  CView *flat = Child(80, 0);
  CView *thin = Child(0, 40);
  CView *box = Child(50, 10);
  ExpectAt(flat, {3, 0});
  ExpectAt(thin, {3, 0});
  ExpectAt(box, {3, 0});
}

// Hidden children keep their place; only visible ones are measured, also
// after a hidden one.
TEST_F(FlowLayoutTest, HiddenChildrenTakeSpaceButAreNotMeasured) {
  content_.SetWidth(100);
  CView *top = Child(100, 10);
  CView *hidden = Child(100, 30);
  CView *bottom = Child(100, 10);
  hidden->SetVisible(false);
  layout_->Arrange(&content_);
  ExpectAt(hidden, {0, 10});
  ExpectAt(bottom, {0, 40});
  EXPECT_EQ(layout_->ContentHeight(), 50);
  top->SetVisible(false);
  bottom->SetVisible(false);
  layout_->Arrange(&content_);
  EXPECT_EQ(layout_->ContentHeight(), 0);
}

TEST_F(FlowLayoutTest, LinkRestoresTheAddedOrderWithoutRemovedChildren) {
  content_.SetWidth(300);
  CView *a = Child(100, 10);
  CView *b = Child(100, 10);
  CView *c = Child(100, 10);
  content_.BringChildToFront(a);
  EXPECT_EQ(Chain(), (std::vector<CView *>{b, c, a}));
  content_.RemoveChild(b);
  EXPECT_EQ(layout_->Items().Count(), 2u);
  layout_->Link(&content_);
  EXPECT_EQ(Chain(), (std::vector<CView *>{a, c}));
  EXPECT_EQ(content_.GetFirstChild(), a);
  EXPECT_EQ(content_.GetLastChild(), c);
  EXPECT_EQ(a->GetPrevSibling(), nullptr);
  EXPECT_EQ(c->GetNextSibling(), nullptr);
  ExpectAt(a, {0, 0});
  ExpectAt(c, {100, 0});
}

TEST_F(FlowLayoutTest, LinkKeepsChildrenTheLayoutNeverSaw) {
  content_.SetWidth(300);
  CView *listed = Child(10, 10);
  auto *stray = new CView(&content_);  // added without telling the layout
  CView *second = Child(10, 10);
  layout_->Link(&content_);
  EXPECT_EQ(Chain(), (std::vector<CView *>{listed, second, stray}));
}

}  // namespace
