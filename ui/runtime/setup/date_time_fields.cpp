// Date and time fields over gEditedDateTime, with the Gregorian month
// lengths of the engine's calendar.
#include "ui/runtime/setup/date_time_fields.h"

#include "engine/core/util/calendar.h"

EFI_TIME gEditedDateTime = {};

namespace {

constexpr UINT16 kEntryYearMinimum = 1970;
constexpr UINT16 kEntryYearMaximum = 2999;
constexpr UINT16 kStoredYearMinimum = 1998;
constexpr UINT16 kStoredYearMaximum = 2097;
constexpr UINT16 kLastMonth = 12;
constexpr UINT16 kLastHour = 23;
constexpr UINT16 kLastMinute = 59;
constexpr UINT64 kLargestTwoDigits = 99;

void CutDayToMonth() {
  const UINT32 days = DaysInMonth(gEditedDateTime.Year, gEditedDateTime.Month);
  if (gEditedDateTime.Day > days) gEditedDateTime.Day = static_cast<UINT8>(days);
  if (gEditedDateTime.Day == 0) gEditedDateTime.Day = 1;
}

template <typename T>
T Clamp(T value, T low, T high) {
  return value < low ? low : value > high ? high : value;
}

}  // namespace

UINT16 DateTimeFieldValue(UINT32 kind) {
  switch (kind) {
    case item_kind::kYearField:
      return gEditedDateTime.Year;
    case item_kind::kMonthField:
      return gEditedDateTime.Month;
    case item_kind::kDayField:
      return gEditedDateTime.Day;
    case item_kind::kHourField:
      return gEditedDateTime.Hour;
    case item_kind::kMinuteField:
      return gEditedDateTime.Minute;
    case item_kind::kSecondField:
      return gEditedDateTime.Second;
    default:
      return 0;
  }
}

NumericPayload *NewDateTimeFieldPayload(UINT32 kind) {
  // The entry box takes any number of the field's digits; storing corrects
  // it (a 31st of April becomes the 30th, day 0 the 1st, hour 24 becomes
  // 0), so no typed value is refused with an error.
  UINT64 minimum = 0;
  UINT64 maximum = kLargestTwoDigits;
  switch (kind) {
    case item_kind::kYearField:
      minimum = kEntryYearMinimum;
      maximum = kEntryYearMaximum;
      break;
    case item_kind::kMonthField:
    case item_kind::kDayField:
    case item_kind::kHourField:
    case item_kind::kMinuteField:
    case item_kind::kSecondField:
      break;
    default:
      return nullptr;
  }
  return NewNumericPayload(kBoardFieldRangeKind, minimum, maximum, 1, NumericDisplay::SignedDecimal);
}

void StoreDateTimeField(UINT32 kind, UINT16 value) {
  switch (kind) {
    case item_kind::kYearField:
      gEditedDateTime.Year = Clamp(value, kStoredYearMinimum, kStoredYearMaximum);
      CutDayToMonth();
      break;
    case item_kind::kMonthField:
      gEditedDateTime.Month = static_cast<UINT8>(Clamp<UINT16>(value, 1, kLastMonth));
      CutDayToMonth();
      break;
    case item_kind::kDayField:
      gEditedDateTime.Day = static_cast<UINT8>(value == 0 ? 1 : value > 0xFF ? 0xFF : value);
      CutDayToMonth();
      break;
    case item_kind::kHourField:
      gEditedDateTime.Hour = static_cast<UINT8>(value > kLastHour ? 0 : value);
      break;
    case item_kind::kMinuteField:
      gEditedDateTime.Minute = static_cast<UINT8>(value > kLastMinute ? 0 : value);
      break;
    case item_kind::kSecondField:
      gEditedDateTime.Second = static_cast<UINT8>(value > kLastMinute ? 0 : value);
      break;
    default:
      break;
  }
}
