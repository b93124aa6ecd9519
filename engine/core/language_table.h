// The languages the setup offers: one entry per language of the engine's
// strings, in the order the language question lists them.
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
