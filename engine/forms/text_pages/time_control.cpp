#include "engine/forms/text_pages/time_control.h"

#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/text_conversions.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {

constexpr UINTN kTimeDigits = 2;
// Only one control types at a time.
CHAR16 gTimeDigitBuffer[kTwoDigitsBufferLength] = {};

constexpr UINT32 kFieldMaximum[kDateTimeFields] = {23, 59, 59};
constexpr UINTN kFieldOffset[kDateTimeFields] = {1, 4, 7};
constexpr CHAR16 kTimeFrame[] = u"[  :  :  ]";

}  // namespace

const CHAR16 *TimeControl::Digits() const { return gTimeDigitBuffer; }

UINT32 TimeControl::FieldValue(const EFI_TIME &time) const {
  if (selectedField_ == 0) return time.Hour;
  return selectedField_ == 1 ? time.Minute : time.Second;
}

void TimeControl::SetFieldValue(EFI_TIME &time, UINT32 value) const {
  const auto field = static_cast<UINT8>(value);
  if (selectedField_ == 0) time.Hour = field;
  if (selectedField_ == 1) time.Minute = field;
  if (selectedField_ == 2) time.Second = field;
}

void TimeControl::FillDigits(UINT32 value) {
  ZeroMem(gTimeDigitBuffer, sizeof(gTimeDigitBuffer));
  UnicodeSPrint(gTimeDigitBuffer, kTwoDigitsBufferLength, u"%d", value);
}

void TimeControl::TypeDigit(CHAR16 digit) {
  if (StrLen(gTimeDigitBuffer) > 1) gTimeDigitBuffer[0] = gTimeDigitBuffer[1];
  gTimeDigitBuffer[1] = digit;
  gTimeDigitBuffer[kTimeDigits] = 0;
}

EFI_STATUS TimeControl::StepField(bool up) {
  EFI_TIME time{};
  ReadValue(&time);
  const UINT32 maximum = kFieldMaximum[selectedField_];
  UINT32 value = FieldValue(time);
  if (up)
    value = value >= maximum ? 0 : value + 1;
  else
    value = value == 0 ? maximum : value - 1;
  FormatTwoDigits(value, gTimeDigitBuffer);
  SetFieldValue(time, value);
  return SetDateTimeValue(info_, time);
}

EFI_STATUS TimeControl::Draw() {
  if (!Editing()) ReadValue(&shown_);
  bool greyed = false;
  if (!DrawLabel(&greyed)) return EFI_UNSUPPORTED;
  const UINTN left = UINTN{column_} + labelColumn_;
  DrawStringAt(left, row_, kTimeFrame, ValueAttribute(greyed));
  const UINT8 values[kDateTimeFields] = {shown_.Hour, shown_.Minute, shown_.Second};
  for (UINT8 field = 0; field < kDateTimeFields; ++field) {
    CHAR16 text[kTwoDigitsBufferLength] = {};
    if (Editing() && field == selectedField_)
      StrCpyS(text, kTwoDigitsBufferLength, gTimeDigitBuffer);
    else
      FormatTwoDigits(values[field], text);
    const UINT8 attribute = field == selectedField_ ? FieldAttribute(greyed) : ValueAttribute(greyed);
    DrawStringAt(left + kFieldOffset[field], row_, text, attribute);
  }
  MarkRowsDirty(row_, row_);
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}
