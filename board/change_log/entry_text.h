// The texts of one change line: the prompt without its outer spaces, a
// number as its question shows it, and the line itself.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/node_payload.h"

// Moves the text left over its leading spaces and cuts its trailing ones.
void TrimSpaces(CHAR16 *text);

// value holds width bytes (1, 2, 4 or 8) of the question: hexadecimal in
// lower case without a prefix, unsigned decimal, or signed decimal from
// the sign bit of its width.
PoolPtr<CHAR16> FormatNumericValue(UINT64 value, UINT32 width, NumericDisplay display);

// "prompt [old]->[new]" in a buffer that fits it; null when out of memory.
PoolPtr<CHAR16> FormatChangeEntry(const CHAR16 *prompt, const CHAR16 *oldValue, const CHAR16 *newValue);

// "[year/month/day hour:minute:second]", the year with all its digits.
PoolPtr<CHAR16> FormatChangeStamp(const EFI_TIME &time);
