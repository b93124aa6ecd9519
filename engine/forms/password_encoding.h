// The default password encoding: what the engine stores and compares in
// place of a typed password.
#pragma once

#include "platform/uefi/types.h"

// Case-folds the first size / 2 characters, then replaces all size bytes
// in place by an iterated, salted SHA-256 digest of them. The first
// character of the result is never 0, so an encoded password never reads
// as "no password".
void EncodePassword(CHAR16 *buffer, UINTN size);
