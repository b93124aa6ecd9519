// Byte routines. They are written as plain loops that the compiler must not
// turn back into calls of the C runtime's memory functions, which may
// themselves be built on these.
#include "platform/memory.h"

#define FOYER_NO_LIBCALLS __attribute__((optimize("no-tree-loop-distribute-patterns")))

namespace {
using Word = UINT64 __attribute__((may_alias));
constexpr UINTN kWordSize = sizeof(UINT64);
}  // namespace

FOYER_NO_LIBCALLS void CopyMem(void *destination, const void *source, UINTN length) {
  auto *to = static_cast<UINT8 *>(destination);
  const auto *from = static_cast<const UINT8 *>(source);
  if (to == from || length == 0) return;
  if (to < from || to >= from + length) {
    for (UINTN i = 0; i < length; ++i) to[i] = from[i];
  } else {
    for (UINTN i = length; i > 0; --i) to[i - 1] = from[i - 1];
  }
}

FOYER_NO_LIBCALLS void SetMem(void *buffer, UINTN length, UINT8 value) {
  auto *bytes = static_cast<UINT8 *>(buffer);
  for (UINTN i = 0; i < length; ++i) bytes[i] = value;
}

void ZeroMem(void *buffer, UINTN length) { SetMem(buffer, length, 0); }

FOYER_NO_LIBCALLS INTN CompareMem(const void *a, const void *b, UINTN length) {
  const auto *left = static_cast<const UINT8 *>(a);
  const auto *right = static_cast<const UINT8 *>(b);
  UINTN i = 0;
  const auto misalignment = [](const UINT8 *p) { return reinterpret_cast<UINTN>(p) % kWordSize; };
  if (misalignment(left) == misalignment(right)) {
    while (i < length && misalignment(left + i) != 0 && left[i] == right[i]) ++i;
    if (i < length && misalignment(left + i) == 0) {
      while (i + kWordSize <= length &&
             *reinterpret_cast<const Word *>(left + i) == *reinterpret_cast<const Word *>(right + i))
        i += kWordSize;
    }
  }
  for (; i < length; ++i)
    if (left[i] != right[i]) return static_cast<INTN>(left[i]) - static_cast<INTN>(right[i]);
  return 0;
}

bool CompareGuid(const EFI_GUID &a, const EFI_GUID &b) { return a == b; }
