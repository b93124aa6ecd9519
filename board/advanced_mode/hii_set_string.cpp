#include "board/advanced_mode/hii_set_string.h"

#include <cstdarg>

#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/print.h"

namespace {
constexpr UINTN kMaxTextCharacters = 1024;
constexpr CHAR8 kLanguageSeparator = ';';
}  // namespace

EFI_STATUS HiiSetStringFormatted(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *format, ...) {
  if (gHiiString == nullptr || format == nullptr) return EFI_NOT_READY;
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(kMaxTextCharacters * sizeof(CHAR16));
  if (!text) return EFI_OUT_OF_RESOURCES;
  va_list arguments;
  va_start(arguments, format);
  UnicodeVSPrint(text.get(), kMaxTextCharacters, format, arguments);
  va_end(arguments);

  UINTN size = 0;
  EFI_STATUS status = gHiiString->GetLanguages(gHiiString, handle, nullptr, &size);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  PoolPtr<CHAR8> languages = PoolPtr<CHAR8>::AllocateZero(size + 1);
  if (!languages) return EFI_OUT_OF_RESOURCES;
  status = gHiiString->GetLanguages(gHiiString, handle, languages.get(), &size);
  if (EFI_ERROR(status)) return status;

  // Each language is cut out of the list in place.
  CHAR8 *language = languages.get();
  while (*language != 0) {
    CHAR8 *end = language;
    while (*end != 0 && *end != kLanguageSeparator) ++end;
    const bool last = *end == 0;
    *end = 0;
    status = gHiiString->SetString(gHiiString, handle, id, language, text.get(), nullptr);
    if (EFI_ERROR(status)) return status;
    if (last) break;
    language = end + 1;
  }
  return EFI_SUCCESS;
}
