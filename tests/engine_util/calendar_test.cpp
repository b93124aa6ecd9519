// Leap years, month lengths and weekdays against dates of the Gregorian
// calendar.
#include <gtest/gtest.h>

#include "engine/core/util/calendar.h"

namespace {

EFI_TIME Date(UINT16 year, UINT8 month, UINT8 day) {
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  return time;
}

TEST(Calendar, LeapYearsFollowTheCenturyRule) {
  struct Case {
    UINT32 year;
    bool leap;
  };
  for (const Case &c : {Case{1900, false}, Case{1996, true}, Case{1999, false}, Case{2000, true}, Case{2024, true},
                        Case{2100, false}, Case{2400, true}}) {
    EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
  }
}

TEST(Calendar, MonthLengths) {
  const UINT32 lengths2023[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (UINT32 month = 1; month <= 12; ++month) EXPECT_EQ(DaysInMonth(2023, month), lengths2023[month - 1]) << month;
  EXPECT_EQ(DaysInMonth(2000, 2), 29u);
  EXPECT_EQ(DaysInMonth(2100, 2), 28u);
  EXPECT_EQ(DaysInMonth(2023, 0), 0u);
  EXPECT_EQ(DaysInMonth(2023, 13), 0u);
}

// Weekdays as any desk calendar gives them, January and February dates
// included because they count in the year before.
TEST(Calendar, DayOfWeek) {
  struct Case {
    UINT16 year;
    UINT8 month, day;
    INT32 weekday;
  };
  const Case cases[] = {
      {1990, 1, 1, 1}, {1998, 2, 28, 6},  {2000, 2, 29, 2},  {2000, 3, 1, 3},  {2013, 1, 1, 2}, {2018, 3, 1, 4},
      {2024, 1, 1, 1}, {2024, 12, 31, 2}, {2097, 12, 31, 2}, {2100, 2, 28, 0}, {2100, 3, 1, 1}, {2999, 12, 31, 2},
  };
  for (const Case &c : cases) {
    const EFI_TIME date = Date(c.year, c.month, c.day);
    EXPECT_EQ(DayOfWeek(&date), c.weekday) << c.year << "-" << int(c.month) << "-" << int(c.day);
  }
}

}  // namespace
