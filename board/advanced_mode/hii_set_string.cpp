/*
 * Walks the languages of a string package and sets one string in each, with the walk shared by
 * both public functions and only the text differing between them. The formatted text is made once
 * before the walk, while the labelled text is put together anew for each language. Texts and the
 * language list live in pool buffers that are released on return. An error ends the walk without
 * undoing the languages already set.
 */
#include "board/advanced_mode/hii_set_string.h"

#include <cstdarg>

#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/print.h"

namespace {
constexpr UINTN kMaxTextCharacters = 1024;
constexpr CHAR8 kLanguageSeparator = ';';

// Runs setOne for each language of the package, in the package's order,
// until one fails.
template <typename SetOne>
EFI_STATUS ForEachLanguage(EFI_HII_HANDLE handle, SetOne setOne) {
  UINTN size = 0;
  // Asked without a buffer, the protocol answers with the size it needs, so EFI_BUFFER_TOO_SMALL
  // is the one reply that lets the walk go on. A success here means there is no list to read and
  // becomes EFI_NOT_FOUND.
  EFI_STATUS status = gHiiString->GetLanguages(gHiiString, handle, nullptr, &size);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  PoolPtr<CHAR8> languages = PoolPtr<CHAR8>::AllocateZero(size + 1);
  if (!languages) return EFI_OUT_OF_RESOURCES;
  status = gHiiString->GetLanguages(gHiiString, handle, languages.get(), &size);
  if (EFI_ERROR(status)) return status;

  // Each language is cut out of the list in place.
  CHAR8 *language = languages.get();
  // With "en-US;fr-FR" the first pass ends "en-US" at the separator and moves on to "fr-FR"; the
  // second finds the closing zero and stops.
  while (*language != 0) {
    CHAR8 *end = language;
    while (*end != 0 && *end != kLanguageSeparator) ++end;
    // Read before the byte is overwritten, since afterwards a separator and the end of the list
    // look alike.
    const bool last = *end == 0;
    *end = 0;
    status = setOne(language);
    if (EFI_ERROR(status)) return status;
    if (last) break;
    language = end + 1;
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS HiiSetStringFormatted(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *format, ...) {
  if (gHiiString == nullptr || format == nullptr) return EFI_NOT_READY;
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(kMaxTextCharacters * sizeof(CHAR16));
  if (!text) return EFI_OUT_OF_RESOURCES;
  va_list arguments;
  va_start(arguments, format);
  // Formatted before the walk because an argument list can be read through only once.
  UnicodeVSPrint(text.get(), kMaxTextCharacters, format, arguments);
  va_end(arguments);

  return ForEachLanguage(handle, [&](const CHAR8 *language) {
    return gHiiString->SetString(gHiiString, handle, id, language, text.get(), nullptr);
  });
}

EFI_STATUS HiiSetStringAfterLabel(EFI_HII_HANDLE handle, EFI_STRING_ID id, EFI_STRING_ID label, const CHAR16 *text) {
  if (gHiiString == nullptr || text == nullptr) return EFI_NOT_READY;
  PoolPtr<CHAR16> prefix = PoolPtr<CHAR16>::AllocateZero(kMaxTextCharacters * sizeof(CHAR16));
  PoolPtr<CHAR16> whole = PoolPtr<CHAR16>::AllocateZero(kMaxTextCharacters * sizeof(CHAR16));
  if (!prefix || !whole) return EFI_OUT_OF_RESOURCES;
  return ForEachLanguage(handle, [&](const CHAR8 *language) {
    // A language without the label shows the text alone.
    UINTN size = kMaxTextCharacters * sizeof(CHAR16);
    // GetString writes a length back into size, so size starts afresh for each language. The
    // prefix is emptied on failure, or the label of the language before would be shown in this
    // one.
    if (EFI_ERROR(gHiiString->GetString(gHiiString, language, handle, label, prefix.get(), &size, nullptr)))
      prefix.get()[0] = 0;
    UnicodeSPrint(whole.get(), kMaxTextCharacters, u"%s%s", prefix.get(), text);
    return gHiiString->SetString(gHiiString, handle, id, language, whole.get(), nullptr);
  });
}
