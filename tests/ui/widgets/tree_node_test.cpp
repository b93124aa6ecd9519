// The tree node container over real views: the column it lays out, the
// walk of Up and Down over the nodes a person can see (hidden and
// collapsed children are passed over), collapsing and expanding by
// command without an enclosing list, and what the owner hears.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/tree_node_container.h"

namespace {

struct Heard {
  void *Context;
  UINT32 Event;
};
std::vector<Heard> gHeard;

void Owner(void *context, void *event, void *) { gHeard.push_back({context, *static_cast<UINT32 *>(event)}); }

using widget_test::PropertyList;

constexpr UINT32 kExpandable = 348;
constexpr UINT32 kCollapse = 0x900E;
constexpr UINT32 kExpand = 0x900F;

class TreeNodeTest : public FirmwareTest {
 protected:
  void SetUp() override {
    // Each test has a machine of its own.
    gST = ST();
    gBS = BS();
    gRT = RT();
    gHeard.clear();
    gScaleX = 1.0f;
    gScaleY = 1.0f;
    focusSlot_ = GetEventLoop()->AddKeyListener(&focus_);
    root_.SetWidth(400);
  }
  void TearDown() override {
    GetEventLoop()->RemoveKeyListener(focusSlot_);
    FirmwareTest::TearDown();
  }

  // A node under parent (the root or another node's content), expandable
  // when it is to hold children.
  CTreeNodeContainer *Node(CView *parent, bool expandable, ControlState state = ControlState::Normal) {
    auto *node = new CTreeNodeContainer(parent);
    node->Release();
    CView *view = node->GetView();
    view->SetWidth(300);
    view->SetAutoHeight(true);
    PropertyList properties;
    properties.AddU32(kExpandable, expandable ? 1 : 0);
    node->ApplyProperties(properties.Head());
    node->SetContext(&contexts_[next_ % 16]);
    ++next_;
    node->SetCallback(&Owner);
    parent->OnChildAdded(view);
    node->SetInteractive(true);
    node->SetState(state);
    node->RegisterFocusable();
    return node;
  }
  CTreeNodeContainer *Child(CTreeNodeContainer *parent, bool expandable = false,
                            ControlState state = ControlState::Normal) {
    return Node(parent->GetContentView(), expandable, state);
  }
  CTreeNodeContainer *Focused() {
    CView *view = nullptr;
    focus_.Navigate(FocusNavigation::Current, &view);
    return view != nullptr ? CTreeNodeContainer::NodeOf(view) : nullptr;
  }
  void Focus(CTreeNodeContainer *node) {
    GetEventLoop()->BroadcastSetFocus(node->GetView());
    GetDeferredQueue()->Run();
  }
  void Press(KeyAction action) {
    ASSERT_NE(Focused(), nullptr);
    EXPECT_TRUE(Focused()->OnKey(static_cast<UINT32>(action)));
    GetDeferredQueue()->Run();
  }

  CView root_{nullptr};
  CFocusManager focus_;
  UINT32 focusSlot_ = CEventLoop::kNoSlot;
  int contexts_[16] = {};
  int next_ = 0;
};

TEST_F(TreeNodeTest, TheColumnIsIndentedAndMeasuredWithItsTopOnBothSides) {
  auto *node = new CTreeNodeContainer(&root_);
  node->Release();
  node->GetView()->SetWidth(300);
  node->GetView()->SetHeight(200);
  PropertyList properties;
  properties.AddU32(342, 10).AddU32(343, 5).AddU32(345, 4);
  node->ApplyProperties(properties.Head());
  auto *child = new CView(node->GetContentView());
  child->SetHeight(40);
  node->GetContentView()->OnChildAdded(child);
  CView *title = node->Title()->GetView();
  EXPECT_EQ(title->GetX(), 30);
  EXPECT_EQ(title->GetY(), 5);
  EXPECT_EQ(child->GetX(), 30);
  EXPECT_EQ(child->GetY(), 32);
  EXPECT_EQ(node->GetLayout()->ContentHeight(), 77);
}

TEST_F(TreeNodeTest, UpAndDownWalkOnlyTheNodesThatCanBeSeen) {
  CTreeNodeContainer *a = Node(&root_, true);
  CTreeNodeContainer *hidden = Child(a, false, ControlState::Hidden);
  CTreeNodeContainer *a2 = Child(a);
  CTreeNodeContainer *b = Node(&root_, true);
  CTreeNodeContainer *b1 = Child(b);
  CTreeNodeContainer *c = Node(&root_, false);
  a->Expand();
  GetDeferredQueue()->Run();
  EXPECT_FALSE(hidden->GetView()->IsVisible());
  EXPECT_TRUE(a2->GetView()->IsVisible());
  EXPECT_FALSE(b1->GetView()->IsVisible());

  // Down: into the open node past its hidden child, over the closed one's.
  Focus(a);
  std::vector<CTreeNodeContainer *> seen;
  for (int step = 0; step < 4; ++step) {
    Press(KeyAction::Down);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<CTreeNodeContainer *>{a2, b, c, c}));
  // Up from the first child goes to its parent; opening B puts its child
  // on the way back.
  b->Expand();
  GetDeferredQueue()->Run();
  seen.clear();
  for (int step = 0; step < 4; ++step) {
    Press(KeyAction::Up);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<CTreeNodeContainer *>{b1, b, a2, a}));
  EXPECT_EQ(a->PreviousNode(), nullptr);
  // A hidden last child is no end point for the walk into an open node.
  EXPECT_EQ(a->NextNode(), a2);
  EXPECT_EQ(a2->PreviousNode(), a);
}

TEST_F(TreeNodeTest, CommandsCollapseAndExpandWithoutAnEnclosingList) {
  CTreeNodeContainer *a = Node(&root_, true);
  CTreeNodeContainer *a1 = Child(a);
  CTreeNodeContainer *a2 = Child(a, false, ControlState::Greyed);
  const INT32 closed = a->GetView()->GetHeight();
  a->OnCommand(kExpand);
  GetDeferredQueue()->Run();
  EXPECT_TRUE(a->IsExpanded());
  EXPECT_TRUE(a1->GetView()->IsVisible());
  // A child hidden by its own state stays hidden.
  EXPECT_FALSE(a2->GetView()->IsVisible());
  EXPECT_GT(a->GetView()->GetHeight(), closed);
  a->OnCommand(kCollapse);
  GetDeferredQueue()->Run();
  EXPECT_FALSE(a->IsExpanded());
  EXPECT_FALSE(a1->GetView()->IsVisible());
  EXPECT_TRUE(a->Title()->GetView()->IsVisible());
  EXPECT_EQ(a->GetView()->GetHeight(), closed);
  // Left and Right do the same from the keyboard.
  Focus(a);
  Press(KeyAction::Right);
  EXPECT_TRUE(a1->GetView()->IsVisible());
  Press(KeyAction::Left);
  EXPECT_FALSE(a1->GetView()->IsVisible());
}

TEST_F(TreeNodeTest, TheOwnerHearsFocusForHelpAndEnterForActivation) {
  CTreeNodeContainer *a = Node(&root_, false);
  CTreeNodeContainer *b = Node(&root_, false);
  Focus(a);
  Focus(b);
  gHeard.clear();
  Focus(a);
  ASSERT_FALSE(gHeard.empty());
  EXPECT_EQ(gHeard.back().Context, a->GetContext());
  EXPECT_EQ(gHeard.back().Event, kTreeNodeFocusEvent);
  gHeard.clear();
  Press(KeyAction::Enter);
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].Event, static_cast<UINT32>(WidgetEvent::Activate));
  // A click at the row's right end activates; in the middle nothing.
  gHeard.clear();
  const INT32 width = a->GetView()->GetFirstChild()->GetWidth();
  a->OnClick(width / 2, 10, 0, a->GetView());
  EXPECT_TRUE(gHeard.empty());
  a->OnClick(width - 5, 10, 0, a->GetView());
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].Event, static_cast<UINT32>(WidgetEvent::Activate));
}

}  // namespace
