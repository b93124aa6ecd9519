// Rewrites one string of a package in every language the package has.
#pragma once

#include "platform/uefi/types.h"

// The text is formatted (at most 1023 characters; longer ones are cut)
// and set under id in each language of the package, in the package's
// order, stopping at the first language that refuses it: that error is
// returned, and the languages after it keep their old text. A failure to
// list the languages is returned as it came.
EFI_STATUS HiiSetStringFormatted(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *format, ...);

// Sets under id, in each language of the package, the label's text in that
// language followed by text, as HiiSetStringFormatted sets its one text.
EFI_STATUS HiiSetStringAfterLabel(EFI_HII_HANDLE handle, EFI_STRING_ID id, EFI_STRING_ID label, const CHAR16 *text);
