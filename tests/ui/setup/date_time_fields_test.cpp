// The date and time page's fields: typed values stored clamped so that the
// date is always one the clock takes (a year or month change cuts the day
// to the month, by the Gregorian leap rule), their display and ranges, and
// the road from the field's widget event.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/pool.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/setup/date_time_fields.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_items.h"

namespace {

class DateTimeFieldsTest : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    // The edited date is a global, so it is cleared here to keep one test's values out of the
    // next.
    gEditedDateTime = {};
  }
  static void Set(UINT16 year, UINT8 month, UINT8 day) {
    gEditedDateTime.Year = year;
    gEditedDateTime.Month = month;
    gEditedDateTime.Day = day;
  }
};

TEST_F(DateTimeFieldsTest, StoredValuesAlwaysMakeADateTheClockTakes) {
  struct Case {
    const char *what;
    EFI_TIME before;
    UINT32 kind;
    UINT16 value;
    UINT16 year;
    UINT8 month;
    UINT8 day;
  };
  // Each row gives the date before, the field and value typed, and the date expected after. With
  // 29 February 2024 and the year 2023 typed, the year is stored as it is and the day drops to 28.
  // Years stay within 1998 to 2097.
  const Case cases[] = {
      {"a year without 29 February", {2024, 2, 29}, item_kind::kYearField, 2023, 2023, 2, 28},
      {"2100 is no leap year", {2096, 2, 29}, item_kind::kYearField, 2100, 2097, 2, 28},
      {"2000 is one", {2004, 2, 29}, item_kind::kYearField, 2000, 2000, 2, 29},
      {"years clamp", {2020, 1, 1}, item_kind::kYearField, 2150, 2097, 1, 1},
      {"years clamp from below", {2020, 1, 1}, item_kind::kYearField, 1970, 1998, 1, 1},
      {"a shorter month", {2023, 1, 31}, item_kind::kMonthField, 4, 2023, 4, 30},
      {"months clamp", {2023, 1, 5}, item_kind::kMonthField, 13, 2023, 12, 5},
      {"day 31 of a leap February", {2024, 2, 1}, item_kind::kDayField, 31, 2024, 2, 29},
      {"day 0", {2024, 3, 9}, item_kind::kDayField, 0, 2024, 3, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gEditedDateTime = c.before;
    StoreDateTimeField(c.kind, c.value);
    EXPECT_EQ(gEditedDateTime.Year, c.year);
    EXPECT_EQ(gEditedDateTime.Month, c.month);
    EXPECT_EQ(gEditedDateTime.Day, c.day);
  }
  // Times are treated unlike dates: hour 24 and second 60 end as 0 here, not at the nearest bound
  // of 23 or 59.
  StoreDateTimeField(item_kind::kHourField, 24);
  StoreDateTimeField(item_kind::kMinuteField, 59);
  StoreDateTimeField(item_kind::kSecondField, 60);
  EXPECT_EQ(gEditedDateTime.Hour, 0);
  EXPECT_EQ(gEditedDateTime.Minute, 59);
  EXPECT_EQ(gEditedDateTime.Second, 0);
}

TEST_F(DateTimeFieldsTest, FieldsShowTheirValueAndRangeAndTakeTheirWidgetsValue) {
  // February of a leap year has 29 days, so the 30 typed below lies within the field's range of 0
  // to 99 but past the month.
  Set(2024, 2, 10);
  SetupNodeItem day{.Tag = ItemTag::Board, .Kind = item_kind::kDayField};
  SetupNode node;
  node.Item = &day;
  node.PayloadKind = NodePayloadKind::BoardField;
  auto *range = static_cast<NumericPayload *>(BuildNodePayload(node));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->Kind, kBoardFieldRangeKind);
  EXPECT_EQ(range->Minimum, 0u);
  EXPECT_EQ(range->Maximum, 99u) << "a longer day is cut to the month when stored, not refused";
  EXPECT_EQ(range->Step, 1u);
  FreeNodePayload(range);

  const UINT16 typed = 30;
  WidgetEventRecord activate{WidgetEvent::Activate};
  // The event takes the item as its context and a pointer to a UINT16 as its value. The 30 goes
  // through the same storing rule as above and becomes 29.
  OnNodeWidgetEvent(&day, &activate, const_cast<UINT16 *>(&typed));
  EXPECT_EQ(gEditedDateTime.Day, 29);
  DisplayBlock shown = GetItemDisplayData(&day);
  // The display value is two bytes wide although EFI_TIME keeps the day in one. Its buffer comes
  // from the pool and is the caller's to free.
  ASSERT_EQ(shown.Size, 2u);
  UINT16 value = 0;
  std::memcpy(&value, shown.Data, sizeof(value));
  EXPECT_EQ(value, 29);
  FreePool(shown.Data);
}

}  // namespace
