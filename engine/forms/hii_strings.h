// The engine's access to the HII protocols and to strings in every
// language of a package list.
#pragma once

#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/protocols/misc.h"

extern EFI_HII_FONT_PROTOCOL *gHiiFont;
extern EFI_HII_STRING_PROTOCOL *gHiiString;
extern EFI_HII_DATABASE_PROTOCOL *gHiiDatabase;
extern EFI_HII_CONFIG_ROUTING_PROTOCOL *gHiiConfigRouting;

inline constexpr EFI_STRING_ID kInvalidStringId = 0xFFFF;
// Stands for the engine's own package list where a handle is asked for.
inline EFI_HII_HANDLE const kEngineStrings = reinterpret_cast<EFI_HII_HANDLE>(~UINTN{0});

EFI_STATUS LocateHiiProtocols();

// Sets (id not 0) or adds (id 0) the text in the package's language that
// best matches language. The id, or kInvalidStringId.
EFI_STRING_ID HiiSetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *language,
                                      const CHAR16 *text);

// Adds text as one new string in languages[0], then sets it under the same
// id in each further language, in one pass: a language that refuses it
// keeps no text under that id. The id, or kInvalidStringId when the first
// language refuses it.
EFI_STRING_ID HiiAddStringAllLanguages(EFI_HII_HANDLE handle, const CHAR16 *text, const CHAR8 *const *languages,
                                       UINTN languageCount);

// A pool copy of the string in language (or the current platform language),
// falling back to the default language and to "en-US". NULL when absent.
CHAR16 *GetHiiStringCopy(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *language);

EFI_STATUS LocateUnicodeCollation(EFI_UNICODE_COLLATION_PROTOCOL **collation);
