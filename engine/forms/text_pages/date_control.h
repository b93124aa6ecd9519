// A DATE question: "[weekday mm/dd/yyyy]", month, day and year its fields.
// A step the clock refuses (31 April) moves the day, then the year.
#pragma once

#include "engine/forms/text_pages/date_time_control.h"

class DateControl : public DateTimeControl {
 public:
  EFI_STATUS Draw() override;
  const CHAR16 *Digits() const override;

 protected:
  UINT32 FieldValue(const EFI_TIME &time) const override;
  void SetFieldValue(EFI_TIME &time, UINT32 value) const override;
  void FillDigits(UINT32 value) override;
  void TypeDigit(CHAR16 digit) override;
  EFI_STATUS StepField(bool up) override;
  bool KeepsTypedDigits() const override;
};
