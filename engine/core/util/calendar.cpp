#include "engine/core/util/calendar.h"

namespace {

constexpr UINT32 kFebruary = 2;
constexpr UINT32 kDaysInMonth[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

bool IsLeapYear(UINT32 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

UINT32 DaysInMonth(UINT32 year, UINT32 month) {
  if (month < 1 || month > kMonthsPerYear) return 0;
  if (month == kFebruary && IsLeapYear(year)) return 29;
  return kDaysInMonth[month - 1];
}

// Zeller's congruence with March as month 1, so that the leap day ends the
// counted year.
INT32 DayOfWeek(const EFI_TIME *time) {
  INT64 month = static_cast<INT64>(time->Month) - 2;
  INT64 year = time->Year;
  if (month <= 0) {
    month += kMonthsPerYear;
    year -= 1;
  }
  const INT64 century = year / 100;
  const INT64 rest = year - 100 * century;
  INT64 weekday = (static_cast<INT64>(time->Day) + (13 * month - 1) / 5 + rest + rest / 4 + century / 4 + 5 * century) %
                  kDaysPerWeek;
  if (weekday < 0) weekday += kDaysPerWeek;
  return static_cast<INT32>(weekday);
}
