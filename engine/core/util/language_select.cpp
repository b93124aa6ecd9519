// Choosing a language from a ";"-separated list of RFC 4646 tags.
#include "engine/core/util/hii_strings.h"

#include <stdarg.h>

#include "platform/pool.h"

namespace {
constexpr CHAR8 kSeparator = ';';
constexpr CHAR8 kSubtagMark = '-';

struct Entry {
  const CHAR8 *Start = nullptr;
  UINTN Length = 0;
};

UINTN TagLength(const CHAR8 *tag) {
  UINTN length = 0;
  while (tag[length] != 0 && tag[length] != kSeparator) ++length;
  return length;
}

enum class Match { None, Partial, Whole };

// Whole: every character of the candidate agreed. Partial: the tags agree
// up to a subtag of the candidate, so "en-US" accepts "en" and "en-GB".
Match Compare(const CHAR8 *candidate, UINTN candidateLength, const Entry &entry) {
  UINTN agreed = 0;
  bool subtag = false;
  while (agreed < candidateLength && agreed < entry.Length && candidate[agreed] == entry.Start[agreed]) {
    if (candidate[agreed] == kSubtagMark) subtag = true;
    ++agreed;
  }
  if (agreed == 0) return Match::None;
  if (agreed == candidateLength) return Match::Whole;
  if (subtag || candidate[agreed] == kSubtagMark) return Match::Partial;
  return Match::None;
}

// The entry one candidate selects, or an empty entry.
Entry Select(const CHAR8 *supported, const CHAR8 *candidate) {
  const UINTN candidateLength = TagLength(candidate);
  Entry chosen;
  const CHAR8 *at = supported;
  while (*at != 0) {
    const Entry entry{at, TagLength(at)};
    const Match match = Compare(candidate, candidateLength, entry);
    if (match != Match::None) chosen = entry;
    if (match == Match::Whole) break;
    at += entry.Length;
    if (*at == kSeparator) ++at;
  }
  return chosen;
}
}  // namespace

CHAR8 *SelectBestLanguage(const CHAR8 *supportedLanguages, ...) {
  if (supportedLanguages == nullptr) return nullptr;
  va_list candidates;
  va_start(candidates, supportedLanguages);
  Entry chosen;
  while (const CHAR8 *candidate = va_arg(candidates, const CHAR8 *)) {
    chosen = Select(supportedLanguages, candidate);
    if (chosen.Start != nullptr) break;
  }
  va_end(candidates);
  if (chosen.Start == nullptr) return nullptr;
  auto *copy = static_cast<CHAR8 *>(AllocateZeroPool(chosen.Length + 1));
  if (copy == nullptr) return nullptr;
  for (UINTN i = 0; i < chosen.Length; ++i) copy[i] = chosen.Start[i];
  return copy;
}
