#include "engine/core/escape_sequence.h"

namespace {
constexpr UINTN kFirstNumberIndex = 2;
constexpr UINTN kMaxSequenceCharacters = 8;
constexpr UINTN kDecimalBase = 10;
}  // namespace

UINTN ParseAnsiEscapeSequence(const CHAR16 *text, UINT8 *first, UINT8 *second, UINT8 *last) {
  if (text == nullptr || text[0] != kEscapeCharacter || text[1] != u'[') return 0;
  if (text[kFirstNumberIndex] == u'm') return kFirstNumberIndex;
  UINT8 current = kNoEscapeNumber;
  UINTN separators = 0;
  for (UINTN index = kFirstNumberIndex; index < kFirstNumberIndex + kMaxSequenceCharacters; ++index) {
    const CHAR16 c = text[index];
    if (c == 0) return 0;
    if (c == u';') {
      ++separators;
      if (separators == 1 && first != nullptr) *first = current;
      if (separators == 2 && second != nullptr) *second = current;
      current = kNoEscapeNumber;
    } else if (c != u'm') {
      const UINT8 digit = static_cast<UINT8>(c - u'0');
      current = current == kNoEscapeNumber ? digit : static_cast<UINT8>(current * kDecimalBase + digit);
    }
    if (text[index + 1] == u'm') {
      if (last != nullptr) *last = current;
      return index + 1;
    }
  }
  return 0;
}
