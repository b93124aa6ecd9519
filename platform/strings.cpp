// NUL-terminated text routines.
#include "platform/strings.h"

#include "platform/memory.h"
#include "platform/pool.h"

namespace {
constexpr CHAR8 kUnrepresentable = '?';

template <typename Char>
UINTN Length(const Char *string) {
  if (string == nullptr) return 0;
  UINTN length = 0;
  while (string[length] != 0) ++length;
  return length;
}

template <typename Char>
INTN CompareN(const Char *a, const Char *b, UINTN length) {
  for (UINTN i = 0; i < length; ++i) {
    if (a[i] != b[i] || a[i] == 0) return static_cast<INTN>(a[i]) - static_cast<INTN>(b[i]);
  }
  return 0;
}

template <typename Char>
void CopyBounded(Char *destination, UINTN capacity, const Char *source) {
  if (destination == nullptr || capacity == 0) return;
  UINTN i = 0;
  if (source != nullptr)
    for (; i + 1 < capacity && source[i] != 0; ++i) destination[i] = source[i];
  destination[i] = 0;
}

template <typename Char>
Char *Duplicate(const Char *string) {
  if (string == nullptr) return nullptr;
  return static_cast<Char *>(AllocateCopyPool((Length(string) + 1) * sizeof(Char), string));
}
}  // namespace

UINTN StrLen(const CHAR16 *string) { return Length(string); }
UINTN StrSize(const CHAR16 *string) { return (Length(string) + 1) * sizeof(CHAR16); }
INTN StrCmp(const CHAR16 *a, const CHAR16 *b) { return CompareN(a, b, ~UINTN{0}); }
INTN StrnCmp(const CHAR16 *a, const CHAR16 *b, UINTN length) { return CompareN(a, b, length); }
void StrCpyS(CHAR16 *destination, UINTN capacity, const CHAR16 *source) { CopyBounded(destination, capacity, source); }

void StrCatS(CHAR16 *destination, UINTN capacity, const CHAR16 *source) {
  if (destination == nullptr) return;
  UINTN used = 0;
  while (used < capacity && destination[used] != 0) ++used;
  if (used == capacity) return;  // not terminated within capacity: leave it alone
  CopyBounded(destination + used, capacity - used, source);
}

CHAR16 *StrDuplicate(const CHAR16 *string) { return Duplicate(string); }

UINTN AsciiStrLen(const CHAR8 *string) { return Length(string); }
INTN AsciiStrCmp(const CHAR8 *a, const CHAR8 *b) {
  return CompareN(reinterpret_cast<const UINT8 *>(a), reinterpret_cast<const UINT8 *>(b), ~UINTN{0});
}
INTN AsciiStrnCmp(const CHAR8 *a, const CHAR8 *b, UINTN length) {
  return CompareN(reinterpret_cast<const UINT8 *>(a), reinterpret_cast<const UINT8 *>(b), length);
}
void AsciiStrCpyS(CHAR8 *destination, UINTN capacity, const CHAR8 *source) {
  CopyBounded(destination, capacity, source);
}
CHAR8 *AsciiStrDuplicate(const CHAR8 *string) { return Duplicate(string); }

void AsciiToUnicode(const CHAR8 *source, CHAR16 *destination, UINTN capacity) {
  if (destination == nullptr || capacity == 0) return;
  UINTN i = 0;
  if (source != nullptr)
    for (; i + 1 < capacity && source[i] != 0; ++i) destination[i] = static_cast<UINT8>(source[i]);
  destination[i] = 0;
}

void UnicodeToAscii(const CHAR16 *source, CHAR8 *destination, UINTN capacity) {
  if (destination == nullptr || capacity == 0) return;
  UINTN i = 0;
  if (source != nullptr)
    for (; i + 1 < capacity && source[i] != 0; ++i)
      destination[i] = source[i] < 0x80 ? static_cast<CHAR8>(source[i]) : kUnrepresentable;
  destination[i] = 0;
}

CHAR16 CharToUpper(CHAR16 c) { return (c >= u'a' && c <= u'z') ? static_cast<CHAR16>(c - u'a' + u'A') : c; }
