#include "engine/core/sign_on_text.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/title_strings.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/image.h"
#include "resources/engine_strings.h"

namespace {

// The record after its section GUID: a marker, a version byte and, from
// offset 24, the NUL-terminated ASCII format text.
constexpr CHAR8 kSignOnMarker[] = "$SGN$";
constexpr UINTN kMarkerLength = sizeof(kSignOnMarker) - 1;
constexpr UINTN kVersionOffset = 21;
constexpr UINTN kFormatOffset = 24;
constexpr UINT8 kFirstVersionWithText = 2;
// The numbers the text is completed with: major, minor, build, year.
constexpr UINTN kFormatArguments = 4;
// Room beyond the format: each of the four numbers prints at most a few
// characters more than its placeholder takes; a wider field is cut.
constexpr UINTN kFormattedSlack = 16;

// The format text of a sign-on record section, widened; NULL when the
// section is no usable record.
PoolPtr<CHAR16> RecordFormat(std::span<const UINT8> section) {
  ByteReader in(section);
  const EFI_GUID guid = in.Guid();
  const std::span<const UINT8> marker = in.Take(kMarkerLength);
  if (!in.Ok() || guid != kSignOnSectionGuid || CompareMem(marker.data(), kSignOnMarker, kMarkerLength) != 0) return {};
  in.Seek(kVersionOffset);
  if (in.U8() < kFirstVersionWithText) return {};
  in.Seek(kFormatOffset);
  const std::span<const CHAR8> format = in.TerminatedString8();
  if (!in.Ok()) return {};
  PoolPtr<CHAR16> wide = PoolPtr<CHAR16>::AllocateZero((format.size() + 1) * sizeof(CHAR16));
  if (!wide) return {};
  for (UINTN i = 0; i < format.size(); ++i) wide[i] = static_cast<UINT8>(format[i]);
  return wide;
}

// The first sign-on record of the file's freeform sections, in volume
// order.
PoolPtr<CHAR16> FindRecordFormat() {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiFirmwareVolume2ProtocolGuid, nullptr, &count, handles.out())))
    return {};
  for (UINTN i = 0; i < count; ++i) {
    EFI_FIRMWARE_VOLUME2_PROTOCOL *volume = nullptr;
    if (EFI_ERROR(
            gBS->HandleProtocol(handles[i], &gEfiFirmwareVolume2ProtocolGuid, reinterpret_cast<void **>(&volume))))
      continue;
    for (UINTN instance = 0;; ++instance) {
      PoolPtr<UINT8> section;
      UINTN size = 0;
      UINT32 authentication = 0;
      if (EFI_ERROR(volume->ReadSection(volume, &kSignOnFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance,
                                        section.outVoid(), &size, &authentication)))
        break;
      PoolPtr<CHAR16> format = RecordFormat({section.get(), size});
      if (format) return format;
    }
  }
  return {};
}

// A format whose placeholders are at most four plain numbers, the only
// arguments it is given: a text, a pointer or a star width would read
// what was never passed.
bool ReadsOnlyTheNumbers(const CHAR16 *format) {
  UINTN numbers = 0;
  for (const CHAR16 *c = format; *c != 0; ++c) {
    if (*c != u'%') continue;
    ++c;
    while (*c >= u'0' && *c <= u'9') ++c;
    switch (*c) {
      case u'd':
      case u'i':
      case u'x':
      case u'X':
        if (++numbers > kFormatArguments) return false;
        break;
      case u'%':
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

PoolPtr<CHAR16> FormatSignOnText() {
  PoolPtr<CHAR16> format = FindRecordFormat();
  if (!format)
    format.reset(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::VersionLine), nullptr));
  if (!format || !ReadsOnlyTheNumbers(format.get())) return {};
  const UINTN capacity = StrLen(format.get()) + kFormattedSlack;
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(capacity * sizeof(CHAR16));
  if (!text) return {};
  UnicodeSPrint(text.get(), capacity, format.get(), kEngineMajorVersion, kEngineMinorVersion, kEngineBuildNumber,
                BuildYearBcd());
  return text;
}
