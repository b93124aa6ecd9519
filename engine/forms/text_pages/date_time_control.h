// What the DATE and TIME controls share: three fields, one selected, the
// value drawn in brackets from the label column, digits typed into the
// selected field and plus and minus stepping it. The value lives where the
// question keeps it: a variable, the real-time clock or the wakeup time.
#pragma once

#include "engine/forms/text_pages/page_control.h"

inline constexpr UINT8 kDateTimeFields = 3;

class DateTimeControl : public PageControl {
 public:
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS SetCallback(void *, ObjectCallback, void *) override { return EFI_UNSUPPORTED; }
  EFI_STATUS SetFocus(bool gain) override;
  EFI_STATUS GetControlHeight(UINT16 frameWidth, UINT16 *rows) override;

  UINT8 SelectedField() const { return selectedField_; }
  // The digits typed into the selected field so far.
  virtual const CHAR16 *Digits() const = 0;

 protected:
  // Reads the value where the question keeps it.
  EFI_STATUS ReadValue(EFI_TIME *time) const;
  // The selected field's value in the time record.
  virtual UINT32 FieldValue(const EFI_TIME &time) const = 0;
  virtual void SetFieldValue(EFI_TIME &time, UINT32 value) const = 0;
  virtual void FillDigits(UINT32 value) = 0;
  virtual void TypeDigit(CHAR16 digit) = 0;
  virtual EFI_STATUS StepField(bool up) = 0;
  // Under the other handlers the date keeps its typed digits uncommitted.
  virtual bool KeepsTypedDigits() const { return false; }
  // Writes the typed digits into the selected field.
  void Commit();
  // Draws the prompt; false when the conditions hide the control.
  bool DrawLabel(bool *greyed);
  UINT8 FieldAttribute(bool greyed) const;

  UINT8 selectedField_ = 0;
};
