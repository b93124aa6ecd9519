// The flow container over real controls: its height follows its content at
// the end of the loop turn, it lights up and tells its owner as the focus
// enters and leaves, and its modes route Left, Right and Tab.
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
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/flow_container.h"

namespace {

// Puts flow containers with plain controls under one root view, moves focus and hover by hand and
// reads back heights, overlay colours and the focused control. Three observers share the work: the
// sink on the root collects the commands that reach it, Owner collects the container's callbacks
// in gNews, and the focus manager listens for keys on the event loop. Layout results count only
// after the deferred queue has run. Tests clear the recorded commands just before the key they
// examine.
class CommandSink : public CController {
 public:
  void OnCommand(UINT32 code) override { codes.push_back(code); }
  std::vector<UINT32> codes;
};

struct FocusNews {
  UINT32 event;
  bool left;
};
std::vector<FocusNews> gNews;

// The event arrives as a pointer to a UINT32. The value may be null, so it is tested before it is
// read; a 3 in it marks the focus leaving.
void Owner(void *context, void *event, void *value) {
  gNews.push_back({*static_cast<UINT32 *>(event), value != nullptr && *static_cast<UINT32 *>(value) == 3});
}

using widget_test::PropertyList;

// The two colours differ from each other and from 0, the unlit overlay, so each check tells
// exactly which light is on.
constexpr UINT32 kFocusColour = 0xFF112233;
constexpr UINT32 kHoverColour = 0xFF445566;

class FlowContainerTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = nullptr;  // the last test's machine is gone
    RecordImageServices(nullptr, ST());
    gNews.clear();
    // At scale 1 the heights expected below are the plain property and item sizes.
    gScaleX = 1.0f;
    gScaleY = 1.0f;
    // The slot is kept for TearDown, which must take the listener off again: the focus manager is
    // a member and ends with the fixture.
    focusSlot_ = GetEventLoop()->AddKeyListener(&focus_);
    sink_ = new CommandSink();
    root_.SetController(sink_);
    sink_->Release();
  }
  void TearDown() override {
    GetEventLoop()->RemoveKeyListener(focusSlot_);
    // Detaching from the view drops the view's reference, which frees the sink.
    root_.SetController(nullptr);
    sink_->SetView(nullptr);
    FirmwareTest::TearDown();
  }

  CFlowContainer *MakeFlow(const PropertyList &properties, bool autoHeight) {
    auto *flow = new CFlowContainer(&root_);
    flow->Release();
    flow->GetView()->SetWidth(300);
    flow->GetView()->SetHeight(40);
    flow->GetView()->SetAutoHeight(autoHeight);
    flow->ApplyProperties(properties.Head());
    // Set last, so nothing that happens while the container is being built reaches gNews.
    flow->SetCallback(&Owner);
    return flow;
  }
  CControl *Item(CFlowContainer *flow, INT32 width, INT32 height) {
    auto *item = new CControl(flow->GetContentView());
    item->Release();
    item->GetView()->SetWidth(width);
    item->GetView()->SetHeight(height);
    // Reported only after width and height are set, so the content view learns of an item that
    // already has its final size.
    flow->GetContentView()->OnChildAdded(item->GetView());
    item->SetInteractive(true);
    item->SetState(ControlState::Normal);
    item->RegisterFocusable();
    return item;
  }
  // Asks the focus manager for the current view and gives null when there is none. The cast holds
  // because these tests register only CControl objects as focusable.
  CControl *Focused() {
    CView *view = nullptr;
    focus_.Navigate(FocusNavigation::Current, &view);
    return view != nullptr ? static_cast<CControl *>(view->GetController()) : nullptr;
  }

  CView root_{nullptr};
  CFocusManager focus_;
  UINT32 focusSlot_ = 0;
  CommandSink *sink_ = nullptr;
};

TEST_F(FlowContainerTest, AutoHeightFollowsTheContentOnceTheTurnEnds) {
  PropertyList properties;
  properties.AddU32(343, 4).AddU32(345, 2);
  CFlowContainer *flow = MakeFlow(properties, true);
  // Two items of 200 do not fit side by side in a width of 300, so the second starts a new row.
  Item(flow, 200, 20);
  Item(flow, 200, 20);
  CView *viewport = flow->GetView()->GetFirstChild();
  // Adding items only asks for a layout; the height is still 0 until the queue runs.
  EXPECT_EQ(viewport->GetHeight(), 0);
  GetDeferredQueue()->Run();
  // Two rows of 20 with a gap of 2, and the top margin on both sides.
  EXPECT_EQ(flow->GetLayout()->ContentHeight(), 50);
  EXPECT_EQ(viewport->GetHeight(), 50);
  EXPECT_EQ(flow->Overlay()->GetHeight(), 44);
}

TEST_F(FlowContainerTest, FixedHeightTakesTheViewsHeight) {
  CFlowContainer *flow = MakeFlow(PropertyList(), false);
  Item(flow, 100, 20);
  GetDeferredQueue()->Run();
  // The content takes the 40 of the container's view, although its single item is only 20 high.
  EXPECT_EQ(flow->GetContentView()->GetHeight(), 40);
}

TEST_F(FlowContainerTest, FocusLightsTheRowAndTellsTheOwner) {
  PropertyList properties;
  properties.AddU32(336, kFocusColour).AddU32(337, kHoverColour);
  CFlowContainer *flow = MakeFlow(properties, false);
  Item(flow, 100, 20);
  auto *outside = new CControl(&root_);
  outside->Release();
  outside->SetInteractive(true);
  outside->SetState(ControlState::Normal);
  outside->RegisterFocusable();

  // The item was registered before the outside control, and the checks below need it to be the one
  // that gets the focus.
  focus_.FocusFirst();
  EXPECT_TRUE(flow->IsHighlightFocused());
  EXPECT_EQ(flow->Overlay()->GetBackgroundColor(), kFocusColour);
  // The pointer leaving keeps the light while the focus stays.
  flow->OnCommand(static_cast<UINT32>(ControlCommand::Hovered));
  flow->OnCommand(static_cast<UINT32>(ControlCommand::Left));
  EXPECT_EQ(flow->Overlay()->GetBackgroundColor(), kFocusColour);

  // Down leaves the row for its page to handle.
  sink_->codes.clear();
  focus_.OnKey(KeyAction::Down);
  // Exactly one command may arrive, so the key is neither swallowed by the row nor reported twice.
  EXPECT_EQ(sink_->codes, (std::vector<UINT32>{static_cast<UINT32>(ControlCommand::MoveDown)}));
  focus_.SetFocus(outside->GetView());
  EXPECT_FALSE(flow->IsHighlightFocused());
  EXPECT_EQ(flow->Overlay()->GetBackgroundColor(), 0u);
  // Ends the test unless there are two entries, as the lines below index both.
  ASSERT_EQ(gNews.size(), 2u);
  EXPECT_EQ(gNews[0].event, kFlowFocusEvent);
  EXPECT_FALSE(gNews[0].left);
  EXPECT_EQ(gNews[1].event, kFlowFocusEvent);
  EXPECT_TRUE(gNews[1].left);

  // With the focus gone, hovering shows its own colour, and leaving puts the light out.
  flow->OnCommand(static_cast<UINT32>(ControlCommand::Hovered));
  EXPECT_EQ(flow->Overlay()->GetBackgroundColor(), kHoverColour);
  flow->OnCommand(static_cast<UINT32>(ControlCommand::Left));
  EXPECT_EQ(flow->Overlay()->GetBackgroundColor(), 0u);
}

TEST_F(FlowContainerTest, HoverWithoutItsColourTakesTheFocusColour) {
  PropertyList properties;
  properties.AddU32(336, kFocusColour);
  CFlowContainer *flow = MakeFlow(properties, false);
  flow->OnCommand(static_cast<UINT32>(ControlCommand::Hovered));
  // Property 337 is not set here, so the overlay falls back on the colour of property 336.
  EXPECT_EQ(flow->Overlay()->GetBackgroundColor(), kFocusColour);
}

TEST_F(FlowContainerTest, ModesRouteSidewaysKeysAndTab) {
  struct Case {
    UINT32 mode;
    KeyAction key;
    bool movesInside;
  };
  // Mode 0 lets both Right and Tab out to the root, mode 1 uses both inside, and mode 3 uses Left
  // inside but lets Tab out.
  const Case cases[] = {
      {0, KeyAction::Right, false}, {0, KeyAction::Tab, false}, {1, KeyAction::Right, true},
      {1, KeyAction::Tab, true},    {3, KeyAction::Left, true}, {3, KeyAction::Tab, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    PropertyList properties;
    properties.AddU32(407, c.mode);
    CFlowContainer *flow = MakeFlow(properties, false);
    CControl *first = Item(flow, 50, 20);
    CControl *second = Item(flow, 50, 20);
    focus_.SetFocus(first->GetView());
    // Drops whatever the focusing itself sent, so the codes that follow come from the key alone.
    sink_->codes.clear();
    focus_.OnKey(c.key);
    if (c.movesInside) {
      // Left from the first item wraps to the last: both land on the second.
      EXPECT_EQ(Focused(), second);
      // A key used inside must not also reach the root as its own command, or the page would act
      // on it a second time.
      for (UINT32 code : sink_->codes) EXPECT_NE(code, static_cast<UINT32>(c.key) + 0x9005);
    } else {
      EXPECT_EQ(Focused(), first);
      // A key that is let out leaves the focus where it was and must show up at the root as at
      // least one command.
      EXPECT_FALSE(sink_->codes.empty());
    }
    // The root and the focus manager outlive the loop turn, so each case removes its container and
    // resets the focus before the next one builds its own.
    root_.RemoveChild(flow->GetView());
    focus_.Reset();
  }
}

}  // namespace
