#include "engine/forms/text_pages/date_control.h"

#include "engine/core/util/calendar.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/text_conversions.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "engine/forms/text_pages/alt_date_time_bindings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

enum DateField : UINT8 { kMonth = 0, kDay = 1, kYear = 2 };
constexpr UINTN kYearDigits = 4;
constexpr UINT32 kLastMonth = 12;
constexpr UINT32 kLastDay = 31;
constexpr UINT32 kLastYear = 9999;
constexpr UINT32 kFirstDayToShorten = 29;
constexpr UINTN kDigitBufferLength = 8;
CHAR16 gDateDigitBuffer[kDigitBufferLength] = {};

}  // namespace

const CHAR16 *DateControl::Digits() const { return gDateDigitBuffer; }

UINT32 DateControl::FieldValue(const EFI_TIME &time) const {
  if (selectedField_ == kMonth) return time.Month;
  return selectedField_ == kDay ? time.Day : time.Year;
}

void DateControl::SetFieldValue(EFI_TIME &time, UINT32 value) const {
  if (selectedField_ == kMonth) time.Month = static_cast<UINT8>(value);
  if (selectedField_ == kDay) time.Day = static_cast<UINT8>(value);
  if (selectedField_ == kYear) time.Year = static_cast<UINT16>(value);
}

void DateControl::FillDigits(UINT32 value) {
  ZeroMem(gDateDigitBuffer, sizeof(gDateDigitBuffer));
  UnicodeSPrint(gDateDigitBuffer, kDigitBufferLength, selectedField_ == kYear ? u"%04d" : u"%d", value);
}

void DateControl::TypeDigit(CHAR16 digit) {
  if (StrLen(gDateDigitBuffer) > 1) gDateDigitBuffer[0] = gDateDigitBuffer[1];
  if (selectedField_ == kYear) {
    gDateDigitBuffer[1] = gDateDigitBuffer[2];
    gDateDigitBuffer[2] = gDateDigitBuffer[3];
    gDateDigitBuffer[3] = digit;
    gDateDigitBuffer[kYearDigits] = 0;
    return;
  }
  gDateDigitBuffer[1] = digit;
  gDateDigitBuffer[2] = 0;
}

EFI_STATUS DateControl::StepField(bool up) {
  EFI_TIME time{};
  ReadValue(&time);
  UINT32 value = FieldValue(time);
  if (selectedField_ == kYear) {
    if (up)
      value = value >= kLastYear ? 0 : value + 1;
    else
      value = value == 0 ? kLastYear : value - 1;
  } else {
    const UINT32 last = selectedField_ == kMonth ? kLastMonth : kLastDay;
    if (up)
      value = value >= last ? 1 : value + 1;
    else
      value = value <= 1 ? last : value - 1;
  }
  FillDigits(value);
  SetFieldValue(time, value);
  EFI_STATUS status = SetDateTimeValue(info_, time);
  if (!EFI_ERROR(status)) return status;
  if (up) {
    time.Day = 1;
    status = SetDateTimeValue(info_, time);
    if (!EFI_ERROR(status)) return status;
    time.Year = static_cast<UINT16>(time.Year - 1);
    return SetDateTimeValue(info_, time);
  }
  while (time.Day >= kFirstDayToShorten) {
    time.Day = static_cast<UINT8>(time.Day - 1);
    status = SetDateTimeValue(info_, time);
    if (!EFI_ERROR(status)) return status;
  }
  time.Year = static_cast<UINT16>(time.Year + 1);
  return SetDateTimeValue(info_, time);
}

bool DateControl::KeepsTypedDigits() const { return gAltDateTimeHandlers; }

EFI_STATUS DateControl::Draw() {
  if (gAltDateTimeHandlers) return EFI_UNSUPPORTED;
  EFI_TIME time{};
  ReadValue(&time);
  bool greyed = false;
  if (!DrawLabel(&greyed)) return EFI_UNSUPPORTED;
  const INT32 weekday = DayOfWeek(&time);
  const auto nameId =
      static_cast<UINT16>(static_cast<UINT16>(EngineString::WeekdaySunday) + (weekday >= 0 ? weekday : 0));
  PoolPtr<CHAR16> name(GetHiiStringCopy(kEngineStrings, nameId, nullptr));
  const CHAR16 *shownName = name ? name.get() : u"";
  const UINTN nameCells = StringCells(shownName);
  const UINTN size = StrLen(shownName) + 16;
  PoolPtr<CHAR16> frame(static_cast<CHAR16 *>(AllocateZeroPool(size * sizeof(CHAR16))));
  if (!frame) return EFI_OUT_OF_RESOURCES;
  UnicodeSPrint(frame.get(), size, u"[%s XX/XX/XXXX]", shownName);
  const UINTN left = UINTN{column_} + labelColumn_;
  DrawStringAt(left, row_, frame.get(), ValueAttribute(greyed));
  const UINTN offsets[kDateTimeFields] = {nameCells + 2, nameCells + 5, nameCells + 8};
  const UINT32 values[kDateTimeFields] = {time.Month, time.Day, time.Year};
  for (UINT8 field = 0; field < kDateTimeFields; ++field) {
    CHAR16 text[kDigitBufferLength] = {};
    if (Editing() && field == selectedField_)
      StrCpyS(text, kDigitBufferLength, gDateDigitBuffer);
    else if (field == kYear)
      UnicodeSPrint(text, kDigitBufferLength, u"%04d", values[field]);
    else
      FormatTwoDigits(values[field], text);
    const UINT8 attribute = field == selectedField_ ? FieldAttribute(greyed) : ValueAttribute(greyed);
    DrawStringAt(left + offsets[field], row_, text, attribute);
  }
  MarkRowsDirty(row_, row_);
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}
