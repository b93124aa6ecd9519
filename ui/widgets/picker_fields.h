// The three working values of a date or time picker: loaded from a clock
// record when the picker opens, stepped with wrap-around inside each
// field's range, shown as field texts, and written back into the record on
// commit without touching its other bytes.
#pragma once

#include "platform/uefi/types.h"

enum class PickerKind : UINT8 {
  Date,  // day, month, year
  Time,  // hour, minute, second
};

inline constexpr int kPickerFieldCount = 3;
// Room for the widest field text (" 12 ") and its terminator.
inline constexpr UINTN kPickerFieldTextSize = 6;

inline constexpr INT32 kPickerFirstYear = 1990;
inline constexpr INT32 kPickerLastYear = 2100;

class PickerFields {
 public:
  explicit PickerFields(PickerKind kind) : kind_(kind) {}

  PickerKind Kind() const { return kind_; }
  void Load(const EFI_TIME &record);
  // Writes the three fields; a date's day is lowered to its month's length
  // first, so the clock never gets a day that does not exist.
  void Store(EFI_TIME *record) const;

  void StepUp(int field);
  void StepDown(int field);
  INT32 Value(int field) const { return values_[field]; }

  // The neighbouring field, wrapping from the last to the first and back.
  static int Next(int field) { return (field + 1) % kPickerFieldCount; }
  static int Previous(int field) { return (field + kPickerFieldCount - 1) % kPickerFieldCount; }

  // The field's text: two digits framed by spaces, the last field bare
  // (four digits for a year).
  void FormatField(int field, CHAR16 *buffer, UINTN bufferSize) const;

 private:
  // Inclusive range of a field; a day's upper end is its month's length.
  INT32 Lowest(int field) const;
  INT32 Highest(int field) const;

  PickerKind kind_ = PickerKind::Date;
  INT32 values_[kPickerFieldCount] = {};
};
