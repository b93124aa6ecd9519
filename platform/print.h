// Formatted text with the UEFI extensions: "%g"/"%G" print a GUID, "%r" a
// status name. "%s" takes CHAR16 text, "%S" and "%a" ASCII. Sizes count
// characters including the terminator; a size of 0 means unbounded.
#pragma once

#include <stdarg.h>

#include "platform/uefi/types.h"

UINTN UnicodeSPrint(CHAR16 *buffer, UINTN bufferSize, const CHAR16 *format, ...);
UINTN UnicodeSPrintUnbounded(CHAR16 *buffer, const CHAR16 *format, ...);
// Returns all bits set when buffer or format is NULL.
UINTN UnicodeVSPrint(CHAR16 *buffer, UINTN bufferSize, const CHAR16 *format, va_list arguments);

// The same language with an ASCII format and ASCII output.
UINTN AsciiSPrint(CHAR8 *buffer, UINTN bufferSize, const CHAR8 *format, ...);
UINTN AsciiVSPrint(CHAR8 *buffer, UINTN bufferSize, const CHAR8 *format, va_list arguments);

// The UEFI name of a status, or NULL for a value without one.
const CHAR8 *StatusToName(EFI_STATUS status);
