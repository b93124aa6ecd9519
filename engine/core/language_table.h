// The languages the setup offers: one entry per code of the platform's
// language list, in the order the language question lists them.
#pragma once

#include "platform/uefi/types.h"

struct LanguageEntry {
  CHAR8 *Code = nullptr;            // e.g. "en-US"
  CHAR16 *UnicodeCode = nullptr;    // the same code
  CHAR16 *DisplayName = nullptr;    // the language's own name for itself
  EFI_STRING_ID DisplayNameId = 0;  // that name, added in every language
};

// Built with the boot option list at the end of POST; empty until then.
extern LanguageEntry *gLanguages;
extern UINTN gLanguageCount;

// Rebuilds the table from "PlatformLangCodes" (';'-separated), else from
// "PlatformLang", else as "en-US" alone. Each entry's display name is the
// engine's language-name string in that language, added once more under a
// new id present in every language of the engine's strings.
EFI_STATUS BuildLanguageTable();
void FreeLanguageTable();
