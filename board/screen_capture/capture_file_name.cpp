#include "board/screen_capture/capture_file_name.h"

#include "platform/print.h"

namespace {

constexpr UINT16 kCenturyStart = 2000;
constexpr CHAR16 kNameFormat[] = u"%s%02d%02d%02d%02d%02d%02d.BMP";
constexpr CHAR16 kSavedFormat[] = u"%s %s%02d%02d%02d%02d%02d%02d.BMP";

INT32 Year(const EFI_TIME &time) { return static_cast<INT32>(time.Year) - kCenturyStart; }

}  // namespace

UINTN FormatCaptureFileName(CHAR16 *name, UINTN chars, const CHAR16 *volume, const EFI_TIME &time) {
  return UnicodeSPrint(name, chars, kNameFormat, volume, Year(time), time.Month, time.Day, time.Hour, time.Minute,
                       time.Second);
}

UINTN FormatCaptureSavedText(CHAR16 *text, UINTN chars, const CHAR16 *prefix, const CHAR16 *volume,
                             const EFI_TIME &time) {
  return UnicodeSPrint(text, chars, kSavedFormat, prefix, volume, Year(time), time.Month, time.Day, time.Hour,
                       time.Minute, time.Second);
}
