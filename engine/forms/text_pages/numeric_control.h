// A NUMERIC question: the value in its display base (hexadecimal, unsigned
// or signed decimal), typed in place or stepped with plus and minus within
// the question's range.
#pragma once

#include "engine/forms/text/text_conversions.h"
#include "engine/forms/text_pages/edit_control.h"

// The value printed as the question shows it: "%lx" for hexadecimal, every
// bit of an unsigned value, and a signed one sign-extended from its width.
void FormatNumericValue(UINT64 value, UINT16 width, NumberBase base, CHAR16 *buffer, UINTN characters);

class NumericControl : public EditControl {
 public:
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;

  UINT64 Value() const { return value_; }
  NumberBase Base() const { return base_; }

 private:
  bool InRange(UINT64 value) const;
  UINT64 Clamp(UINT64 value) const;
  INT64 Signed(UINT64 value) const;
  void ReadValue();
  void Print();
  EFI_STATUS Commit();
  EFI_STATUS Step(bool up);

  UINT64 minimum_ = 0;
  UINT64 maximum_ = 0;
  UINT64 step_ = 0;
  UINT16 valueWidth_ = 0;
  NumberBase base_ = NumberBase::Hexadecimal;
  UINT64 value_ = 0;
};
