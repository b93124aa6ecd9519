// A page container over real controls and the focus manager: movement by
// navigation mode, keys nobody used going to the owner, and its timer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/widget_factory.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/page_container.h"

namespace {

// Stands in as the controller of the root view, so it records every command a page sends up to its
// container, in order.
class CommandSink : public CController {
 public:
  void OnCommand(UINT32 code) override { codes.push_back(code); }
  std::vector<UINT32> codes;
};

struct OwnerLog {
  std::vector<UINT32> events;
  UINT8 answer = 0;
};
// The log is global because the callback is a plain function and does not use its context
// argument. SetUp resets it for each test.
OwnerLog gOwner;

// The event argument points to the code. For key events the answer is written back as one byte and
// becomes the result of OnKey; for a timer event the value is left alone.
void Owner(void *context, void *event, void *value) {
  const UINT32 code = *static_cast<UINT32 *>(event);
  gOwner.events.push_back(code);
  if (value != nullptr && code != static_cast<UINT32>(PageEvent::Timer)) *static_cast<UINT8 *>(value) = gOwner.answer;
}

// One property record with its value in the same block.
class Property {
 public:
  // The block holds the record and one more byte, so the value lies straight after the record it
  // belongs to.
  Property(UINT32 id, UINT8 value) : block_(sizeof(PropertyRecord) + 1) {
    new (block_.data()) PropertyRecord{id, 1, nullptr};
    block_[sizeof(PropertyRecord)] = value;
  }
  // The pointer is good only while this object lives. Passing a temporary to ApplyProperties works
  // because the temporary lasts until the end of that full statement.
  const PropertyRecord *Head() const { return reinterpret_cast<const PropertyRecord *>(block_.data()); }

 private:
  std::vector<UINT8> block_;
};

class PageContainerTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = nullptr;  // the last test's machine is gone
    RecordImageServices(nullptr, ST());
    gOwner = {};
    GetEventLoop()->AddKeyListener(&focus_);
    sink_ = new CommandSink();
    root_.SetController(sink_);
    // The root view holds its own reference after SetController, so the test gives up the one from
    // new and keeps sink_ as a borrowed pointer.
    sink_->Release();
  }
  void TearDown() override {
    // Detaching from the view drops the view's reference, which frees the sink.
    root_.SetController(nullptr);
    sink_->SetView(nullptr);
    FirmwareTest::TearDown();
  }

  // The page type is a parameter so that a pop-up gets exactly the same setup as a plain page. The
  // view tree keeps the page alive after Release, so the returned pointer is borrowed and is no
  // longer valid once the page's view is removed from root_.
  template <typename Page = CPageContainer>
  Page *MakePage(UINT8 mode) {
    auto *page = new Page(&root_);
    page->Release();
    page->ApplyProperties(Property(353, mode).Head());
    page->SetCallback(&Owner);
    return page;
  }
  // Items are visited in the order they are created here. Each is made interactive and set to
  // normal before it registers as focusable.
  CControl *Item(CPageContainer *page) {
    auto *item = new CControl(page->GetView());
    item->Release();
    item->SetInteractive(true);
    item->SetState(ControlState::Normal);
    item->RegisterFocusable();
    items_.push_back(item);
    return item;
  }
  // Navigate is not const, hence the cast, although asking for the current view is meant as a
  // read. The view starts as null, so having no focus gives a null control.
  CControl *Focused() const {
    CView *view = nullptr;
    const_cast<CFocusManager &>(focus_).Navigate(FocusNavigation::Current, &view);
    return view != nullptr ? static_cast<CControl *>(view->GetController()) : nullptr;
  }

  CView root_{nullptr};
  CFocusManager focus_;
  CommandSink *sink_ = nullptr;
  std::vector<CControl *> items_;
};

TEST_F(PageContainerTest, ArrowsMoveAlongTheItemsAndWrapInModeZero) {
  CPageContainer *page = MakePage(0);
  CControl *first = Item(page);
  CControl *second = Item(page);
  CControl *third = Item(page);
  focus_.FocusFirst();
  EXPECT_EQ(Focused(), first);
  // The page keeps its current item in the user data of its own view, so this changes along with
  // the focus.
  EXPECT_EQ(page->GetView()->GetUserData(), first->GetView());
  focus_.OnKey(KeyAction::Down);
  EXPECT_EQ(Focused(), second);
  focus_.OnKey(KeyAction::Down);
  focus_.OnKey(KeyAction::Down);
  // From the second of three items two Downs go to the third and then around to the first; the Up
  // that follows goes around the other way.
  EXPECT_EQ(Focused(), first);
  focus_.OnKey(KeyAction::Up);
  EXPECT_EQ(Focused(), third);
  // The page told its own container of every focus it took.
  EXPECT_FALSE(sink_->codes.empty());
  for (UINT32 code : sink_->codes) EXPECT_EQ(code, static_cast<UINT32>(ControlCommand::FocusGained));
}

TEST_F(PageContainerTest, ANestedDefaultPagePassesTheEndOnAndSkipsHiddenItems) {
  CPageContainer *page = MakePage(1);
  CControl *first = Item(page);
  CControl *hidden = Item(page);
  CControl *last = Item(page);
  hidden->SetState(ControlState::Hidden);
  focus_.FocusFirst();
  focus_.OnKey(KeyAction::Down);
  EXPECT_EQ(Focused(), last);
  // Clearing the log here drops the focus news of the earlier moves, so what remains is the one
  // movement the page could not use itself.
  sink_->codes.clear();
  focus_.OnKey(KeyAction::Down);
  EXPECT_EQ(Focused(), last);
  EXPECT_EQ(sink_->codes, (std::vector<UINT32>{static_cast<UINT32>(ControlCommand::MoveDown)}));
  (void)first;
}

TEST_F(PageContainerTest, SidewaysModeDropsUpAndDownAndTabWraps) {
  CPageContainer *page = MakePage(2);
  CControl *first = Item(page);
  CControl *second = Item(page);
  focus_.FocusFirst();
  sink_->codes.clear();
  focus_.OnKey(KeyAction::Down);
  // Down is dropped in this mode: the focus stays where it is, and the container is not told
  // either.
  EXPECT_EQ(Focused(), first);
  EXPECT_TRUE(sink_->codes.empty());
  focus_.OnKey(KeyAction::Right);
  EXPECT_EQ(Focused(), second);
  focus_.OnKey(KeyAction::Tab);
  EXPECT_EQ(Focused(), first);
}

TEST_F(PageContainerTest, PassEverythingModeKeepsNoCurrentItem) {
  CPageContainer *page = MakePage(7);
  Item(page);
  Item(page);
  focus_.FocusFirst();
  focus_.OnKey(KeyAction::Down);
  // Although an item took the focus, the page records no current item in this mode. The Down
  // therefore goes straight up to the container, right after the news of the first focus.
  EXPECT_EQ(page->GetView()->GetUserData(), nullptr);
  EXPECT_EQ(sink_->codes, (std::vector<UINT32>{static_cast<UINT32>(ControlCommand::FocusGained),
                                               static_cast<UINT32>(ControlCommand::MoveDown)}));
}

TEST_F(PageContainerTest, PopupWrapsEvenWhenNested) {
  // Mode 1 makes an ordinary nested page pass the movement up at its last item. The pop-up ignores
  // that and wraps in both directions.
  auto *popup = MakePage<CPopupPageContainer>(1);
  CControl *first = Item(popup);
  CControl *second = Item(popup);
  focus_.FocusFirst();
  sink_->codes.clear();
  focus_.OnKey(KeyAction::Down);
  focus_.OnKey(KeyAction::Down);
  EXPECT_EQ(Focused(), first);
  focus_.OnKey(KeyAction::Left);
  EXPECT_EQ(Focused(), second);
  // Only the focus news leaves the pop-up, never a movement.
  for (UINT32 code : sink_->codes) EXPECT_EQ(code, static_cast<UINT32>(ControlCommand::FocusGained));
}

TEST_F(PageContainerTest, KeysNobodyUsedGoToTheOwnerWithAResult) {
  CPageContainer *page = MakePage(1);
  EXPECT_FALSE(page->OnKey(static_cast<UINT32>(KeyAction::Esc)));
  gOwner.answer = 1;
  EXPECT_TRUE(page->OnKey(static_cast<UINT32>(KeyAction::Letter)));
  // Both keys reach the owner, whatever it answers. The answer of 0 made the first call return
  // false, and the 1 made the second return true.
  EXPECT_EQ(gOwner.events, (std::vector<UINT32>{13, 14}));
  page->SetCallback(nullptr);
  EXPECT_FALSE(page->OnKey(static_cast<UINT32>(KeyAction::Esc)));
}

UINT32 ActiveCallbackTimers() {
  UINT32 count = 0;
  for (UINT32 i = 0; i < CTimerService::kTimers; ++i) count += GetTimerService()->CallbackTimerAt(i).Active ? 1 : 0;
  return count;
}

TEST_F(PageContainerTest, TimerTicksTheOwnerAndABoundAgainPageKeepsOneTimer) {
  // The timer service is shared and may already hold timers, so the test compares against this
  // starting count and not against zero.
  const UINT32 before = ActiveCallbackTimers();
  CPageContainer *page = MakePage(1);
  page->ApplyProperties(Property(354, 10).Head());
  page->ApplyProperties(Property(354, 10).Head());
  EXPECT_EQ(ActiveCallbackTimers(), before + 1);
  for (int tick = 0; tick < 25; ++tick) GetTimerService()->OnTick();
  // With a period of 10, 25 ticks fire at 10 and 20. Had the second binding left the first timer
  // running, there would be four events.
  EXPECT_EQ(gOwner.events, (std::vector<UINT32>{23, 23}));
  root_.RemoveChild(page->GetView());
  EXPECT_EQ(ActiveCallbackTimers(), before);
}

TEST_F(PageContainerTest, FullTimerTableLeavesNothingToFree) {
  class Idle : public CTimerCallback {
    void OnTimer() override {}
  } idle;
  std::vector<UINT32> taken;
  // Takes every free slot until the service answers kNoTimer, so the page below cannot get one.
  for (UINT32 id; (id = GetTimerService()->AddCallbackTimer(&idle, 1)) != CTimerService::kNoTimer;) taken.push_back(id);
  CPageContainer *page = MakePage(1);
  page->ApplyProperties(Property(354, 2).Head());
  EXPECT_EQ(page->TimerId(), CTimerService::kNoTimer);
  root_.RemoveChild(page->GetView());
  // The page never had a timer, so its removal must not stop a slot that belongs to someone else:
  // the table has to stay full.
  EXPECT_EQ(ActiveCallbackTimers(), CTimerService::kTimers);
  // The service outlives this test while idle is a local object, so the slots are given back
  // before idle goes away.
  for (UINT32 id : taken) GetTimerService()->StopCallbackTimer(id);
}

TEST_F(PageContainerTest, TheFactoryBuildsBothKindsUnderOneClassRecord) {
  for (WidgetType type : {WidgetType::PageContainer, WidgetType::PopupPageContainer}) {
    CControl *control = CreateControlByType(type, &root_);
    ASSERT_NE(control, nullptr) << static_cast<UINT32>(type);
    EXPECT_TRUE(control->IsKindOf(PageContainerClass()));
    EXPECT_EQ(control->GetContentView(), control->GetView());
    // One reference is left, the one held through the view, so the factory has already given up
    // its own.
    EXPECT_EQ(control->GetRefCount(), 1u);
  }
  // The pop-up was built last, so it is the last child. Both kinds answer to the same class
  // record, so the C++ type has to tell them apart.
  CControl *popup = static_cast<CControl *>(root_.GetLastChild()->GetController());
  EXPECT_NE(dynamic_cast<CPopupPageContainer *>(popup), nullptr);
}

}  // namespace
