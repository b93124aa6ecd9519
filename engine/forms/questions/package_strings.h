// Strings the engine adds to, and wipes from, every language of a
// formset's package list: texts made by expressions and by callbacks, and
// typed passwords that must not stay readable once a callback is done.
#pragma once

#include "platform/uefi/types.h"

// A new string with the text in every language of the package; 0 when
// none of them takes it.
EFI_STRING_ID AddStringInEveryLanguage(EFI_HII_HANDLE handle, const CHAR16 *text);
// Sets the string's text in every language of the package; id 0 adds a
// new string. The string's id, 0 when id 0 could not be added.
EFI_STRING_ID HiiSetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *text);
// Overwrites the string with an empty text in every language of the
// package, so that a typed secret does not stay readable there.
void HiiClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// Older names that the dialogs use; an id of 0 sets nothing here.
inline void SetStringInEveryLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *text) {
  if (id != 0) HiiSetStringAllLanguages(handle, id, text);
}
inline void WipeStringInEveryLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  HiiClearStringAllLanguages(handle, id);
}

// What a string made again with every building of a page is made from:
// the string its text comes from and the numbers put into it. HII strings
// cannot be removed, so such a string is added once per key and its text
// set again on later calls.
struct MadeStringKey {
  EFI_STRING_ID Source = 0;
  UINT32 First = 0;
  UINT32 Second = 0;
};
// The string made from key in the package: the one a former call added,
// its text set anew in every language, or a new one; 0 when none of the
// languages takes it.
EFI_STRING_ID MadeStringInEveryLanguage(EFI_HII_HANDLE handle, const MadeStringKey &key, const CHAR16 *text);

// Strings that one evaluation makes and then drops (texts of string
// questions, results of string operations): reused by the evaluations
// that follow, so that conditions evaluated on every redraw do not grow
// the package without end. A scratch string's text lasts until the next
// evaluation starts.
EFI_STRING_ID ScratchString(EFI_HII_HANDLE handle, const CHAR16 *text);
// Called as an evaluation starts: the texts of the last one are emptied
// and every scratch string may be reused.
void RecycleScratchStrings();
