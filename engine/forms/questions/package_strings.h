// Strings the engine adds to, and wipes from, every language of a
// formset's package list: texts made by expressions and by callbacks, and
// typed passwords that must not stay readable once a callback is done.
#pragma once

#include "platform/uefi/types.h"

// A new string with the text in every language of the package; 0 when
// none of them takes it.
EFI_STRING_ID AddStringInEveryLanguage(EFI_HII_HANDLE handle, const CHAR16 *text);
// Overwrites the string with an empty text in every language of the package.
void WipeStringInEveryLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id);
