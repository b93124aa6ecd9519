// Stepping, wrapping and committing the fields of the date and time
// pickers.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/strings.h"
#include "ui/widgets/picker_fields.h"

namespace {

constexpr int kDay = 0, kMonth = 1, kYear = 2;
constexpr int kHour = 0, kMinute = 1, kSecond = 2;

PickerFields DatePicker(UINT16 year, UINT8 month, UINT8 day) {
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  PickerFields fields(PickerKind::Date);
  fields.Load(time);
  return fields;
}

TEST(PickerFields, DayWrapsAtTheMonthsLength) {
  struct Case {
    UINT16 year;
    UINT8 month, day;
    bool up;
    INT32 expected;
  };
  const Case cases[] = {
      {2000, 2, 28, true, 29}, {2000, 2, 29, true, 1},  {2000, 2, 1, false, 29}, {2001, 2, 1, false, 28},
      {2100, 2, 28, true, 1},  {2100, 2, 1, false, 28}, {2023, 4, 30, true, 1},  {2023, 12, 1, false, 31},
  };
  for (const Case &c : cases) {
    PickerFields fields = DatePicker(c.year, c.month, c.day);
    c.up ? fields.StepUp(kDay) : fields.StepDown(kDay);
    EXPECT_EQ(fields.Value(kDay), c.expected) << c.year << "-" << int(c.month) << "-" << int(c.day);
  }
}

TEST(PickerFields, ChangingTheMonthKeepsTheDayUntilCommit) {
  PickerFields fields = DatePicker(2023, 1, 31);
  fields.StepUp(kMonth);
  EXPECT_EQ(fields.Value(kMonth), 2);
  EXPECT_EQ(fields.Value(kDay), 31);

  PickerFields up = fields;
  up.StepUp(kDay);
  EXPECT_EQ(up.Value(kDay), 1);
  PickerFields down = fields;
  down.StepDown(kDay);
  EXPECT_EQ(down.Value(kDay), 30);

  // 31 February is never written: the commit lowers it to the 28th.
  EFI_TIME record{};
  fields.Store(&record);
  EXPECT_EQ(record.Day, 28);
  EXPECT_EQ(record.Month, 2);
  EXPECT_EQ(record.Year, 2023);
}

TEST(PickerFields, YearChangeOnTheLeapDayCommitsTheTwentyEighth) {
  PickerFields fields = DatePicker(2096, 2, 29);
  fields.StepUp(kYear);
  EFI_TIME record{};
  fields.Store(&record);
  EXPECT_EQ(record.Year, 2097);
  EXPECT_EQ(record.Day, 28);
}

TEST(PickerFields, MonthYearAndTimeFieldsWrap) {
  PickerFields date = DatePicker(2100, 12, 5);
  date.StepUp(kMonth);
  date.StepUp(kYear);
  EXPECT_EQ(date.Value(kMonth), 1);
  EXPECT_EQ(date.Value(kYear), 1990);
  date.StepDown(kMonth);
  date.StepDown(kYear);
  EXPECT_EQ(date.Value(kMonth), 12);
  EXPECT_EQ(date.Value(kYear), 2100);

  EFI_TIME time{};
  time.Hour = 23;
  time.Minute = 59;
  time.Second = 0;
  PickerFields clock(PickerKind::Time);
  clock.Load(time);
  clock.StepUp(kHour);
  clock.StepUp(kMinute);
  clock.StepDown(kSecond);
  EXPECT_EQ(clock.Value(kHour), 0);
  EXPECT_EQ(clock.Value(kMinute), 0);
  EXPECT_EQ(clock.Value(kSecond), 59);
  clock.StepDown(kHour);
  EXPECT_EQ(clock.Value(kHour), 23);
}

TEST(PickerFields, CommitWritesOnlyItsOwnThreeFields) {
  EFI_TIME record{};
  record.Year = 2024;
  record.Month = 6;
  record.Day = 15;
  record.Hour = 10;
  record.Minute = 20;
  record.Second = 30;
  record.Nanosecond = 77;
  record.TimeZone = -60;

  EFI_TIME expectedDate = record;
  expectedDate.Day = 16;
  PickerFields date(PickerKind::Date);
  date.Load(record);
  date.StepUp(kDay);
  EFI_TIME dated = record;
  date.Store(&dated);
  EXPECT_EQ(0, memcmp(&dated, &expectedDate, sizeof(EFI_TIME)));

  EFI_TIME expectedTime = record;
  expectedTime.Minute = 19;
  PickerFields clock(PickerKind::Time);
  clock.Load(record);
  clock.StepDown(kMinute);
  EFI_TIME timed = record;
  clock.Store(&timed);
  EXPECT_EQ(0, memcmp(&timed, &expectedTime, sizeof(EFI_TIME)));
}

TEST(PickerFields, FieldNeighboursWrap) {
  EXPECT_EQ(PickerFields::Previous(0), 2);
  EXPECT_EQ(PickerFields::Next(2), 0);
  EXPECT_EQ(PickerFields::Next(0), 1);
  EXPECT_EQ(PickerFields::Previous(1), 0);
}

TEST(PickerFields, FieldTexts) {
  CHAR16 text[kPickerFieldTextSize] = {};
  PickerFields date = DatePicker(2024, 3, 7);
  date.FormatField(kDay, text, kPickerFieldTextSize);
  EXPECT_EQ(StrCmp(text, u" 07 "), 0);
  date.FormatField(kYear, text, kPickerFieldTextSize);
  EXPECT_EQ(StrCmp(text, u"2024"), 0);

  EFI_TIME time{};
  time.Second = 5;
  PickerFields clock(PickerKind::Time);
  clock.Load(time);
  clock.FormatField(kSecond, text, kPickerFieldTextSize);
  EXPECT_EQ(StrCmp(text, u"05"), 0);
}

}  // namespace
