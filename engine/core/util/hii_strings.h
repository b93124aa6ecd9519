// HII string reads with language fallback, and the platform language.
#pragma once

#include "platform/uefi/protocols/hii.h"

// The cached "PlatformLang" (ASCII), or "en-US" when it cannot be read.
const CHAR8 *GetPlatformLanguage(bool refresh);
// Pool copy of the package list's language list, or NULL.
CHAR8 *GetSupportedLanguages(EFI_HII_HANDLE handle);
// Pool copy of the first supported entry that a candidate matches, or
// NULL. The candidates end with NULL.
CHAR8 *SelectBestLanguage(const CHAR8 *supportedLanguages, ...);
EFI_STATUS GetStringFromLanguageList(CHAR8 *languageList, const EFI_HII_STRING_PROTOCOL *hiiString,
                                     EFI_HII_HANDLE handle, EFI_STRING_ID id, CHAR16 *string, UINTN *stringSize);
// stringSize is in bytes.
EFI_STATUS HiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN *stringSize, CHAR16 *string);
EFI_STATUS HiiGetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8 *language, UINTN *stringSize,
                                   CHAR16 *string);
