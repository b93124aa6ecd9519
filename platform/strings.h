// NUL-terminated CHAR16 and CHAR8 text routines.
#pragma once

#include "platform/uefi/types.h"

UINTN StrLen(const CHAR16 *string);
UINTN StrSize(const CHAR16 *string);  // bytes, with the terminator
INTN StrCmp(const CHAR16 *a, const CHAR16 *b);
INTN StrnCmp(const CHAR16 *a, const CHAR16 *b, UINTN length);
// Copies at most capacity - 1 characters and always terminates.
void StrCpyS(CHAR16 *destination, UINTN capacity, const CHAR16 *source);
void StrCatS(CHAR16 *destination, UINTN capacity, const CHAR16 *source);
CHAR16 *StrDuplicate(const CHAR16 *string);  // pool copy

UINTN AsciiStrLen(const CHAR8 *string);
INTN AsciiStrCmp(const CHAR8 *a, const CHAR8 *b);
INTN AsciiStrnCmp(const CHAR8 *a, const CHAR8 *b, UINTN length);
void AsciiStrCpyS(CHAR8 *destination, UINTN capacity, const CHAR8 *source);
CHAR8 *AsciiStrDuplicate(const CHAR8 *string);  // pool copy

// Widening and narrowing copies; each always terminates.
void AsciiToUnicode(const CHAR8 *source, CHAR16 *destination, UINTN capacity);
void UnicodeToAscii(const CHAR16 *source, CHAR8 *destination, UINTN capacity);

CHAR16 CharToUpper(CHAR16 c);
