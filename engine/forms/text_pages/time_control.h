// A TIME question: "[hh:mm:ss]", hour, minute and second its fields.
#pragma once

#include "engine/forms/text_pages/date_time_control.h"

class TimeControl : public DateTimeControl {
 public:
  EFI_STATUS Draw() override;
  const CHAR16 *Digits() const override;

  // The time last shown.
  const EFI_TIME &Shown() const { return shown_; }

 protected:
  UINT32 FieldValue(const EFI_TIME &time) const override;
  void SetFieldValue(EFI_TIME &time, UINT32 value) const override;
  void FillDigits(UINT32 value) override;
  void TypeDigit(CHAR16 digit) override;
  EFI_STATUS StepField(bool up) override;

 private:
  EFI_TIME shown_{};
};
