// The timed questions of a form page count down on the frame's tick: each
// refreshes when its count runs out and starts again, a callback question
// asks its formset first, questions without an interval never refresh,
// the pickers' pause holds back the callbacks but not the clock, and a busy
// pointer holds back the tool form's callbacks and the readouts.
#include <gtest/gtest.h>

#include <algorithm>

#include "resources/board/setup_form_ids.h"
#include "tests/forms/questions/form_engine_test.h"
#include "tests/ui/views/test_screen.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup/timed_refresh.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

namespace {

// Intervals are kept in fifths of a second; the tick is a second.
constexpr UINT16 kClock = 0x800;  // date, 3 s: every 3 ticks
constexpr UINT16 kFan = 0x801;    // one-of with a callback, 4 s: every 2 ticks (a tenth of the fifths)
constexpr UINT16 kName = 0x802;   // string, 1 s: a tenth is nothing, still every tick
constexpr UINT16 kPlain = 0x803;  // numeric: never timed

// A pointer whose busy query answers what the test sets.
struct BusyPointer {
  static inline BOOLEAN Busy = FALSE;
  static BOOLEAN EFIAPI IsBusy(CORE_POINTER_PROTOCOL *) { return Busy; }
  CORE_POINTER_PROTOCOL Protocol{.IsBusy = IsBusy};
};

class TimedRefreshTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Monitor"));
    form.Date({.Prompt = strings_.Add(u"Date"), .Id = kClock}, 0, {.RefreshInterval = 3});
    form.OneOf({.Prompt = strings_.Add(u"Fan"),
                .Id = kFan,
                .VarStore = 1,
                .VarOffset = 0,
                .Flags = forms::question_flags::kCallback},
               forms::NumericSize::U8, {{strings_.Add(u"Slow"), 0}, {strings_.Add(u"Fast"), 1}},
               {.RefreshInterval = 4});
    form.String({.Prompt = strings_.Add(u"Name"), .Id = kName, .VarStore = 1, .VarOffset = 2}, 0, 4, 0,
                {.RefreshInterval = 1});
    form.Numeric({.Prompt = strings_.Add(u"Plain"), .Id = kPlain, .VarStore = 1, .VarOffset = 1},
                 forms::NumericSize::U8, 0, 100, 1, 0, {.RefreshInterval = 5});
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
    for (UINT16 id : {kClock, kFan, kName, kPlain}) BuildQuestionRow(&page_, Control(id));
    gCurrentFormPageNode = &page_;
    gTimedRefreshEnabled = true;
  }
  void TearDown() override {
    for (SetupNode *row = page_.FirstChild; row != nullptr;) {
      SetupNode *next = row->Next;
      FreeNodeTree(row);
      row = next;
    }
    gCurrentFormPageNode = nullptr;
    FormEngineTest::TearDown();
  }
  SetupNodeItem *ValueItem(UINT16 id) {
    for (SetupNode *row = page_.FirstChild; row != nullptr; row = row->Next) {
      auto *control = static_cast<ControlInfo *>(row->Item->Data);
      if (control->QuestionId == id) return row->FirstChild->Next->Item;
    }
    return nullptr;
  }
  int FanCallbacks() {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const CallbackCall &call) {
      return call.Question == kFan && call.Action == EFI_BROWSER_ACTION_CHANGING;
    }));
  }

  SetupNodeItem pageItem_{.Tag = ItemTag::Board, .Kind = item_kind::kBoardNothing};
  SetupNode page_{.Item = &pageItem_};
};

TEST_F(TimedRefreshTest, EachQuestionRefreshesAtItsOwnIntervalAndStartsAgain) {
  EXPECT_EQ(ValueItem(kClock)->RefreshCountdown, 3);
  EXPECT_EQ(ValueItem(kFan)->RefreshCountdown, 2);
  EXPECT_EQ(ValueItem(kName)->RefreshCountdown, 1);
  EXPECT_EQ(ValueItem(kPlain)->RefreshCountdown, 0);

  std::vector<bool> changed;
  std::vector<int> fan;
  std::vector<UINT8> clock;
  ValueItem(kName)->RefreshCountdown = 0;  // only the clock and the fan tick now
  for (int tick = 1; tick <= 6; ++tick) {
    bool any = false;
    RefreshTimedQuestions(&page_, &any);
    changed.push_back(any);
    fan.push_back(FanCallbacks());
    clock.push_back(ValueItem(kClock)->RefreshCountdown);
  }
  EXPECT_EQ(changed, (std::vector<bool>{false, true, true, true, false, true}));
  EXPECT_EQ(fan, (std::vector<int>{0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(clock, (std::vector<UINT8>{2, 1, 3, 2, 1, 3}));
  EXPECT_EQ(ValueItem(kPlain)->RefreshCountdown, 0);
}

TEST_F(TimedRefreshTest, ThePickersPauseHoldsBackCallbacksButNotTheClock) {
  ValueItem(kName)->RefreshCountdown = 0;
  const UINT32 off = kTimedRefreshOff;
  const UINT32 on = kTimedRefreshOn;
  // The frame's tick with a pause: nothing counts down at all.
  SetupNodeItem frame{.Tag = ItemTag::Board, .Kind = item_kind::kAdvancedFrame};
  WidgetEventRecord tick{WidgetEvent::Tick};
  OnNodeWidgetEvent(&frame, &tick, const_cast<UINT32 *>(&off));
  EXPECT_FALSE(gTimedRefreshEnabled);
  EXPECT_EQ(ValueItem(kClock)->RefreshCountdown, 3);

  // Ticks from elsewhere while paused: the clock refreshes, the fan's
  // callback waits.
  for (int i = 0; i < 3; ++i) {
    bool any = false;
    RefreshTimedQuestions(&page_, &any);
  }
  EXPECT_EQ(FanCallbacks(), 0);
  EXPECT_EQ(ValueItem(kClock)->RefreshCountdown, 3) << "refreshed and started again";

  // The tick that ends the pause counts: the fan's turn comes with it.
  OnNodeWidgetEvent(&frame, &tick, const_cast<UINT32 *>(&on));
  EXPECT_TRUE(gTimedRefreshEnabled);
  EXPECT_EQ(FanCallbacks(), 1);
  OnNodeWidgetEvent(&frame, &tick, nullptr);
  EXPECT_EQ(FanCallbacks(), 1);
}

TEST_F(TimedRefreshTest, ABusyPointerHoldsBackTheToolFormsCallbacks) {
  BusyPointer pointer;
  gPointerProtocol = &pointer.Protocol;
  gRefreshPageNode = &page_;
  struct Case {
    UINT16 Form;
    BOOLEAN Busy;
    int Callbacks;
  };
  const Case cases[] = {{setup_form::kTool, TRUE, 0}, {setup_form::kTool, FALSE, 1}, {setup_form::kMain, TRUE, 1}};
  for (const Case &c : cases) {
    gCurrentFormId = c.Form;
    BusyPointer::Busy = c.Busy;
    calls_.clear();
    ValueItem(kFan)->RefreshCountdown = 1;
    bool any = false;
    RefreshTimedQuestions(&page_, &any);
    EXPECT_EQ(FanCallbacks(), c.Callbacks) << "form " << c.Form << " busy " << int{c.Busy};
  }
  gPointerProtocol = nullptr;
  gRefreshPageNode = nullptr;
  gCurrentFormId = 0;
}

}  // namespace

// A live readout beside a question has no interval of its own: it is
// read again every third tick, and never calls the question's formset.
TEST(TimedReadout, AReadoutIsReadAgainEveryThirdTick) {
  TestScreen screen(800, 600);
  CView view(screen.Root());
  view.SetWidth(200);
  view.SetHeight(20);
  SetupNodeItem pageItem{.Tag = ItemTag::Board, .Kind = item_kind::kBoardNothing};
  SetupNode page{.Item = &pageItem};
  SetupNodeItem readoutItem{.Tag = ItemTag::Engine, .Kind = item_kind::kReadout, .RefreshCountdown = 3};
  SetupNode readout{.Item = &readoutItem, .ScreenView = &view};
  page.FirstChild = &readout;
  readout.Parent = &page;
  gTimedRefreshEnabled = true;
  std::vector<bool> changed;
  std::vector<bool> marked;
  for (int tick = 1; tick <= 6; ++tick) {
    readout.Level = UpdateLevel::None;
    bool any = false;
    RefreshTimedQuestions(&page, &any);
    changed.push_back(any);
    marked.push_back(readout.Level == UpdateLevel::Text);
  }
  EXPECT_EQ(changed, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(marked, changed);
  EXPECT_EQ(readoutItem.RefreshCountdown, 3);

  // While the pointer is busy the readout's turn passes without a redraw.
  BusyPointer pointer;
  BusyPointer::Busy = TRUE;
  gPointerProtocol = &pointer.Protocol;
  readout.Level = UpdateLevel::None;
  bool any = false;
  for (int tick = 1; tick <= 3; ++tick) RefreshTimedQuestions(&page, &any);
  gPointerProtocol = nullptr;
  EXPECT_FALSE(any);
  EXPECT_EQ(readout.Level, UpdateLevel::None);
  EXPECT_EQ(readoutItem.RefreshCountdown, 3);

  // Nor while a value change is being made, nor while the readout is
  // scrolled off the screen, nor for a readout without a view.
  const auto quietTurn = [&] {
    readout.Level = UpdateLevel::None;
    bool marked = false;
    for (int tick = 1; tick <= 3; ++tick) RefreshTimedQuestions(&page, &marked);
    return !marked && readout.Level == UpdateLevel::None;
  };
  gValueChangeInProgress = true;
  EXPECT_TRUE(quietTurn()) << "during a value change";
  gValueChangeInProgress = false;
  view.SetY(900);
  EXPECT_TRUE(quietTurn()) << "off the screen";
  view.SetY(590);
  EXPECT_FALSE(quietTurn()) << "partly on the screen";
  readout.ScreenView = nullptr;
  EXPECT_TRUE(quietTurn()) << "without a view";
}
