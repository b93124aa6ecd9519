#include "ui/widgets/picker_fields.h"

#include "engine/core/util/calendar.h"
#include "platform/print.h"

namespace {

enum DateField { kDay = 0, kMonth = 1, kYear = 2 };
enum TimeField { kHour = 0, kMinute = 1, kSecond = 2 };

constexpr INT32 kLastHour = 23;
constexpr INT32 kLastMinute = 59;

}  // namespace

void PickerFields::Load(const EFI_TIME &record) {
  if (kind_ == PickerKind::Date) {
    values_[kDay] = record.Day;
    values_[kMonth] = record.Month;
    values_[kYear] = record.Year;
  } else {
    values_[kHour] = record.Hour;
    values_[kMinute] = record.Minute;
    values_[kSecond] = record.Second;
  }
}

void PickerFields::Store(EFI_TIME *record) const {
  if (kind_ == PickerKind::Date) {
    INT32 day = values_[kDay];
    const INT32 length = Highest(kDay);
    if (day > length) day = length;
    record->Day = static_cast<UINT8>(day);
    record->Month = static_cast<UINT8>(values_[kMonth]);
    record->Year = static_cast<UINT16>(values_[kYear]);
  } else {
    record->Hour = static_cast<UINT8>(values_[kHour]);
    record->Minute = static_cast<UINT8>(values_[kMinute]);
    record->Second = static_cast<UINT8>(values_[kSecond]);
  }
}

INT32 PickerFields::Lowest(int field) const {
  if (kind_ == PickerKind::Time) return 0;
  switch (field) {
    case kYear:
      return kPickerFirstYear;
    default:
      return 1;
  }
}

INT32 PickerFields::Highest(int field) const {
  if (kind_ == PickerKind::Time) return field == kHour ? kLastHour : kLastMinute;
  switch (field) {
    case kDay: {
      const UINT32 length = DaysInMonth(static_cast<UINT32>(values_[kYear]), static_cast<UINT32>(values_[kMonth]));
      // A month outside 1-12 (an unset clock) still lets the day move.
      return length != 0 ? static_cast<INT32>(length) : 31;
    }
    case kMonth:
      return static_cast<INT32>(kMonthsPerYear);
    default:
      return kPickerLastYear;
  }
}

// A value beyond the range (a day left over from a longer month) steps
// up to the start and down by one.
void PickerFields::StepUp(int field) {
  INT32 &value = values_[field];
  value = value >= Highest(field) ? Lowest(field) : value + 1;
}

void PickerFields::StepDown(int field) {
  INT32 &value = values_[field];
  value = value <= Lowest(field) ? Highest(field) : value - 1;
}

void PickerFields::FormatField(int field, CHAR16 *buffer, UINTN bufferSize) const {
  const bool last = field == kPickerFieldCount - 1;
  const CHAR16 *format = !last ? u" %02d " : (kind_ == PickerKind::Date ? u"%04d" : u"%02d");
  UnicodeSPrint(buffer, bufferSize, format, values_[field]);
}
