// Gregorian calendar rules shared by the clock displays and the date
// editors: leap years, month lengths and the weekday of a date.
#pragma once

#include "platform/uefi/types.h"

inline constexpr UINT32 kMonthsPerYear = 12;
inline constexpr UINT32 kDaysPerWeek = 7;

// Divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(UINT32 year);
// 28 to 31; 0 for a month outside 1-12.
UINT32 DaysInMonth(UINT32 year, UINT32 month);
// 0 (Sunday) to 6 (Saturday) for the year, month and day of time.
INT32 DayOfWeek(const EFI_TIME *time);
