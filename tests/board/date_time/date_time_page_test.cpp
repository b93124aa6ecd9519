// The date and time page on the simulated machine: the fields follow the
// clock until one is edited, a changed year or month keeps the day within
// its month, Save writes the clock (a refusal is reported and the page
// stays) and Cancel leaves it alone.
#include "board/date_time/date_time_page.h"

#include <gtest/gtest.h>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/date_time_fields.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/setup_node.h"
#include "ui/runtime/timing/deferred_call.h"

namespace {

// Holds just the parts of a time these tests compare; an hour, minute or second that differs goes
// unnoticed by the equality.
struct Date {
  UINT16 Year;
  UINT8 Month;
  UINT8 Day;
  bool operator==(const Date &) const = default;
};
// gtest prints a failed comparison through this operator. The casts matter because UINT8 is a
// character type to a stream: month 2 would come out as a control character instead of "2".
std::ostream &operator<<(std::ostream &out, const Date &d) {
  return out << d.Year << "-" << int(d.Month) << "-" << int(d.Day);
}

// Answers the box that runs in the next turn, noting what was shown.
class AnswerBox : public CDeferredCall {
 public:
  SetupNode *Shown = nullptr;
  bool Modal = false;
  // Runs inside the box's own modal loop. Setting ModalQuit ends that loop, and without it the
  // Send that opened the box would not return to the test.
  void Run() override {
    Shown = gLastShownPageNode;
    Modal = gModalDialogActive;
    GetEventLoop()->ModalQuit = true;
  }
};

class DateTimePage : public FirmwareTest {
 protected:
  // before_ stands in for the page the user came from, so Save and Cancel have somewhere to return
  // to that a test can recognise by address.
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    gLastShownPageNode = &before_;
  }
  void TearDown() override {
    ShowPageNode(&before_, nullptr);
    FirmwareTest::TearDown();
  }

  // Noon by default, so a little elapsed time cannot change the date. A failed ASSERT leaves only
  // this helper, and the calling test goes on.
  void SetClock(Date d, UINT8 hour = 12) {
    EFI_TIME time{};
    time.Year = d.Year;
    time.Month = d.Month;
    time.Day = d.Day;
    time.Hour = hour;
    time.TimeZone = 2047;
    ASSERT_EQ(RT()->SetTime(&time), EFI_SUCCESS);
  }
  Date Clock() {
    EFI_TIME time{};
    EXPECT_EQ(RT()->GetTime(&time, nullptr), EFI_SUCCESS);
    return {time.Year, time.Month, time.Day};
  }
  // Reads what the page holds in gEditedDateTime, which differs from Clock() between an edit and
  // Save.
  static Date Edited() { return {gEditedDateTime.Year, gEditedDateTime.Month, gEditedDateTime.Day}; }

  // The walk visits the remaining nodes after a match, so the null check is what keeps the first
  // one. Null when no node has the kind, which Send reports as a failure.
  static SetupNodeItem *ItemOfKind(UINT32 kind) {
    SetupNodeItem *found = nullptr;
    ForEachNode(gDateTimePageNode, [&](SetupNode *node) {
      if (found == nullptr && node->Item != nullptr && node->Item->Kind == kind) found = node->Item;
    });
    return found;
  }
  // Buttons count from 0 in the order of the walk: 0 is Save and 1 is Cancel. Reordering them on
  // the page breaks the tests.
  static SetupNodeItem *Button(size_t n) {
    std::vector<SetupNodeItem *> buttons;
    ForEachNode(gDateTimePageNode, [&](SetupNode *node) {
      if (node->Item != nullptr && node->Item->Kind == 0x10015) buttons.push_back(node->Item);
    });
    return n < buttons.size() ? buttons[n] : nullptr;
  }
  static void Send(SetupNodeItem *item, WidgetEvent code, void *payload = nullptr) {
    ASSERT_NE(item, nullptr);
    WidgetEventRecord record{code};
    OnNodeWidgetEvent(item, &record, payload);
  }
  // Typing into a field: the edit starts, then the value is committed.
  static void Type(UINT32 kind, UINT16 value) {
    Send(ItemOfKind(kind), WidgetEvent::EditBegan);
    Send(ItemOfKind(kind), WidgetEvent::Activate, &value);
  }
  static void Tick() { Send(gDateTimePageNode->Item, WidgetEvent::Tick); }

  SetupNode before_;
};

TEST_F(DateTimePage, ASavedYearOrMonthKeepsTheDayWithinItsMonth) {
  struct Case {
    Date Clock;
    UINT32 Field;
    UINT16 Typed;
    Date Saved;
  };
  // A day too large drops to the month's last: 29 February moved to 2021 becomes 28, while 2000 is
  // a leap year and keeps 29. Other values are pulled to the nearest limit, so month 13 becomes 12
  // and day 0 becomes 1.
  const Case cases[] = {
      {{2020, 2, 29}, item_kind::kYearField, 2021, {2021, 2, 28}},
      {{2020, 3, 30}, item_kind::kMonthField, 2, {2020, 2, 29}},
      {{2099, 3, 31}, item_kind::kMonthField, 2, {2099, 2, 28}},
      {{2000, 3, 31}, item_kind::kMonthField, 2, {2000, 2, 29}},
      {{2021, 4, 10}, item_kind::kDayField, 31, {2021, 4, 30}},
      {{2021, 4, 10}, item_kind::kYearField, 2150, {2097, 4, 10}},
      {{2021, 4, 10}, item_kind::kMonthField, 13, {2021, 12, 10}},
      {{2021, 4, 10}, item_kind::kDayField, 0, {2021, 4, 1}},
      {{2021, 4, 10}, item_kind::kHourField, 24, {2021, 4, 10}},  // the hour becomes 0, the day stays
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Clock << " field " << c.Field << " = " << c.Typed);
    SetClock(c.Clock);
    OpenDateTimePage();
    ASSERT_NE(gDateTimePageNode, nullptr);
    EXPECT_EQ(gLastShownPageNode, gDateTimePageNode);
    EXPECT_EQ(Edited(), c.Clock) << "the fields start at the clock";
    Type(c.Field, c.Typed);
    // The clock still holds the case's starting date, so a page that went on following it would
    // lose the typed value here.
    Tick();  // no longer following the clock
    EXPECT_EQ(Edited(), c.Saved);
    Send(Button(0), WidgetEvent::Activate);
    EXPECT_EQ(Clock(), c.Saved);
    EXPECT_EQ(gLastShownPageNode, &before_) << "Save returns to the page shown before";
  }
}

TEST_F(DateTimePage, TheFieldsFollowTheClockUntilOneIsEdited) {
  SetClock({2024, 12, 31}, 23);
  OpenDateTimePage();
  // Time advances in units of 100 ns, 10,000,000 to the second; 23:00 on 31 December becomes
  // midnight on 1 January.
  Machine().AdvanceTime(3600ULL * 10'000'000);  // an hour: into the new year
  Tick();
  EXPECT_EQ(Edited(), (Date{2025, 1, 1}));
  // Beginning an edit is enough to stop the following, with no value committed.
  Send(ItemOfKind(item_kind::kDayField), WidgetEvent::EditBegan);
  Machine().AdvanceTime(86400ULL * 10'000'000);
  Tick();
  EXPECT_EQ(Edited(), (Date{2025, 1, 1}));
  // Opening again starts live again.
  OpenDateTimePage();
  EXPECT_EQ(Edited(), (Date{2025, 1, 2}));
  EXPECT_TRUE(gDateTimeLive);
}

TEST_F(DateTimePage, ARefusedTimeIsReportedAndThePageStays) {
  SetClock({2020, 2, 29});
  OpenDateTimePage();
  Type(item_kind::kYearField, 2021);
  // Injected after SetClock, which calls SetTime itself and would otherwise meet the refusal.
  Machine().Inject({"SetTime", 1, EFI_DEVICE_ERROR});
  auto *answer = new AnswerBox();
  // Posted before Save is pressed, because that Send returns only once the box has been closed.
  answer->Post();
  Send(Button(0), WidgetEvent::Activate);
  EXPECT_TRUE(answer->Modal) << "a box ran";
  EXPECT_NE(answer->Shown, gDateTimePageNode) << "the box was shown over the page";
  answer->Release();
  EXPECT_EQ(gLastShownPageNode, gDateTimePageNode) << "the page stays";
  EXPECT_EQ(Edited(), (Date{2021, 2, 28})) << "with the values entered";
  EXPECT_EQ(Clock(), (Date{2020, 2, 29}));
  // Saving again, with a clock that takes it.
  Send(Button(0), WidgetEvent::Activate);
  EXPECT_EQ(Clock(), (Date{2021, 2, 28}));
}

TEST_F(DateTimePage, CancelLeavesTheClockAlone) {
  SetClock({2022, 6, 15});
  OpenDateTimePage();
  Type(item_kind::kMonthField, 9);
  // The typed month has reached only the edited fields by now, so leaving through Cancel must drop
  // it.
  Send(Button(1), WidgetEvent::Activate);
  EXPECT_EQ(Clock(), (Date{2022, 6, 15}));
  EXPECT_EQ(gLastShownPageNode, &before_);
}

}  // namespace
