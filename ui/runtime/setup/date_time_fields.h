// The fields of the date and time page: one board item per field (year,
// month, day, hour, minute, second) over the date and time being edited,
// each shown as a 2-byte number with its range, and stored back clamped so
// that the result is always a date the clock takes.
#pragma once

#include "ui/runtime/setup/node_payload.h"

namespace item_kind {
inline constexpr UINT32 kYearField = 0x10020;
inline constexpr UINT32 kMonthField = 0x10021;
inline constexpr UINT32 kDayField = 0x10022;
inline constexpr UINT32 kHourField = 0x10023;
inline constexpr UINT32 kMinuteField = 0x10024;
inline constexpr UINT32 kSecondField = 0x10025;
}  // namespace item_kind

constexpr bool IsDateTimeFieldKind(UINT32 kind) {
  return kind >= item_kind::kYearField && kind <= item_kind::kSecondField;
}

// The date and time the page edits.
extern EFI_TIME gEditedDateTime;

// The field's value as shown.
UINT16 DateTimeFieldValue(UINT32 kind);
// The range record a field's entry box gets: every number of the field's
// digits (the year within 1970-2999), which storing then corrects.
NumericPayload *NewDateTimeFieldPayload(UINT32 kind);
// Stores a typed value into the field: the year is kept within 1998-2097
// and the month within 1-12, a day past the month's end is cut to it
// (after a year or month change too), and an hour, minute or second out
// of range becomes 0.
void StoreDateTimeField(UINT32 kind, UINT16 value);
