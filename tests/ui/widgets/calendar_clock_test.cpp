// The calendar clock over the simulated real-time clock: what it shows
// at once and after a tick, who may activate it, and its timer's life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/calendar_clock.h"
#include "ui/widgets/text_button.h"

namespace {

std::vector<UINT32> gEvents;
void Owner(void *, void *event, void *) { gEvents.push_back(*static_cast<UINT32 *>(event)); }

UINT32 ActiveCallbackTimers() {
  UINT32 count = 0;
  for (UINT32 i = 0; i < CTimerService::kTimers; ++i) count += GetTimerService()->CallbackTimerAt(i).Active ? 1 : 0;
  return count;
}

class CalendarTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = nullptr;  // the last test's machine is gone
    RecordImageServices(nullptr, ST());
    gEvents.clear();
    gScaleX = 1.0f;
    gScaleY = 1.0f;
    EFI_TIME now{};
    now.Year = 2013;
    now.Month = 1;
    now.Day = 1;
    now.Hour = 10;
    now.Minute = 5;
    now.Second = 30;
    ASSERT_EQ(RT()->SetTime(&now), EFI_SUCCESS);
    timersBefore_ = ActiveCallbackTimers();
    calendar_ = new CCalendar(&root_);
    calendar_->Release();
    calendar_->GetView()->SetHeight(60);
    calendar_->SetContext(&item_);
    calendar_->SetCallback(&Owner);
    calendar_->ApplyProperties(nullptr);
  }

  CView root_{nullptr};
  int item_ = 0;
  CCalendar *calendar_ = nullptr;
  UINT32 timersBefore_ = 0;
};

TEST_F(CalendarTest, ShowsTheClocksDateHoursMinutesAndWeekdayAtOnceAndAfterATick) {
  // Not the sample that sizes the label: the clock's date, with separators.
  EXPECT_EQ(std::u16string(calendar_->DateText()), u"01/01/2013");
  EXPECT_EQ(std::u16string(calendar_->TimeText()), u"10:05");
  EFI_TIME later{};
  later.Year = 2014;
  later.Month = 2;
  later.Day = 3;
  later.Hour = 23;
  later.Minute = 59;
  ASSERT_EQ(RT()->SetTime(&later), EFI_SUCCESS);
  GetTimerService()->OnTick();
  EXPECT_EQ(std::u16string(calendar_->DateText()), u"02/03/2014");
  EXPECT_EQ(std::u16string(calendar_->TimeText()), u"23:59");
  EXPECT_EQ(std::u16string(calendar_->WeekdayText()), u"Monday");
}

TEST_F(CalendarTest, OnlyAnEnabledBoundCalendarActivates) {
  calendar_->OnKey(static_cast<UINT32>(KeyAction::Enter));
  calendar_->OnClick(0, 0, 0, calendar_->GetView());
  EXPECT_EQ(gEvents, (std::vector<UINT32>{9, 9}));

  gEvents.clear();
  calendar_->GetView()->SetEnabled(false);
  calendar_->OnKey(static_cast<UINT32>(KeyAction::Enter));
  calendar_->GetView()->SetEnabled(true);
  calendar_->SetContext(nullptr);
  calendar_->OnKey(static_cast<UINT32>(KeyAction::Enter));
  calendar_->SetContext(reinterpret_cast<void *>(~UINTN{0}));
  calendar_->Activate();
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(CalendarTest, ButtonActivatesExceptOnPointerEvents) {
  CTextButton *button = calendar_->Button();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetContext(), calendar_);
  ControlCallback callback = button->GetCallback();
  for (UINT32 pointerEvent : {28u, 29u}) callback(calendar_, &pointerEvent, nullptr);
  EXPECT_TRUE(gEvents.empty());
  UINT32 activated = 9;
  callback(calendar_, &activated, nullptr);
  callback(calendar_, nullptr, nullptr);
  EXPECT_EQ(gEvents, (std::vector<UINT32>{9, 9}));
}

TEST_F(CalendarTest, TheClockTimerEndsWithTheWidget) {
  EXPECT_EQ(ActiveCallbackTimers(), timersBefore_ + 1);
  root_.RemoveChild(calendar_->GetView());
  EXPECT_EQ(ActiveCallbackTimers(), timersBefore_);
}

}  // namespace
