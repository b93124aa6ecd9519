#include "engine/forms/text/text_wrap.h"

#include "engine/core/escape_sequence.h"
#include "engine/forms/text_measure.h"
#include "platform/pool.h"

namespace {

bool IsLineBreak(CHAR16 c) { return c == u'\n' || c == u'\r'; }

// The length of the colour sequence at text (through its "m"), else 0.
UINTN SequenceLength(const CHAR16 *text) {
  UINT8 unused = kNoEscapeNumber;
  const UINTN end = ParseAnsiEscapeSequence(text, &unused, &unused, &unused);
  return end == 0 ? 0 : end + 1;
}

// The same sequence written out: "\x1b[" then numbers and ";" and "m".
UINTN WrittenSequenceLength(const CHAR16 *text) {
  constexpr CHAR16 kIntroducer[] = u"\\x1b[";
  constexpr UINTN kIntroducerLength = 5;
  constexpr UINTN kMaxBody = 8;
  for (UINTN i = 0; i < kIntroducerLength; ++i) {
    if (text[i] != kIntroducer[i]) return 0;
  }
  for (UINTN i = kIntroducerLength; i <= kIntroducerLength + kMaxBody; ++i) {
    const CHAR16 c = text[i];
    if (c == u'm') return i + 1;
    if (c != u';' && (c < u'0' || c > u'9')) return 0;
  }
  return 0;
}

// Writes the wrapped text into output (when given) and returns the number
// of characters it takes.
UINTN EmitWrapped(const CHAR16 *text, UINTN width, CHAR16 *output, UINT16 *lineCount) {
  UINTN written = 0;
  auto put = [&](const CHAR16 *from, UINTN count) {
    if (output != nullptr) {
      for (UINTN i = 0; i < count; ++i) output[written + i] = from[i];
    }
    written += count;
  };
  const CHAR16 *carried = nullptr;
  UINTN carriedLength = 0;
  UINT16 lines = 0;
  const CHAR16 *position = text;
  for (;;) {
    const CHAR16 *lineEnd = position;
    while (*lineEnd != 0 && !IsLineBreak(*lineEnd)) ++lineEnd;
    const CHAR16 *rest = position;
    while (rest < lineEnd) {
      const UINTN restLength = static_cast<UINTN>(lineEnd - rest);
      UINTN pieceLength = restLength;
      UINTN skip = 0;
      if (StringCells(rest, restLength) > width) {
        UINTN fit = CharsFittingWidth(rest, width, restLength);
        if (fit == 0) fit = 1;
        pieceLength = fit;
        for (UINTN p = fit - 1; p >= 1; --p) {
          if (rest[p] == u' ') {
            pieceLength = p;
            skip = 1;
            break;
          }
        }
      }
      const bool startsWithSequence = SequenceLength(rest) != 0;
      if (carried != nullptr && !startsWithSequence) put(carried, carriedLength);
      put(rest, pieceLength);
      put(u"\n", 1);
      ++lines;
      for (UINTN i = 0; i < pieceLength; ++i) {
        const UINTN length = SequenceLength(rest + i);
        if (length != 0 && i + length <= pieceLength) {
          carried = rest + i;
          carriedLength = length;
        }
      }
      rest += pieceLength + skip;
    }
    if (*lineEnd == 0) break;
    position = lineEnd + (lineEnd[0] == u'\r' && lineEnd[1] == u'\n' ? 2 : 1);
  }
  if (lineCount != nullptr) *lineCount = lines;
  return written;
}

}  // namespace

UINTN CharCells(CHAR16 character) {
  const CHAR16 text[2] = {character, 0};
  return static_cast<UINTN>(GetStringPixelWidth(text) / kCellWidthUnits);
}

bool IsWideChar(CHAR16 character) { return CharCells(character) == 2; }

UINTN StringCells(const CHAR16 *text, UINTN count) {
  if (text == nullptr) return 0;
  UINTN cells = 0;
  for (UINTN i = 0; i < count && text[i] != 0; ++i) cells += CharCells(text[i]);
  return cells;
}

UINTN WidestLine(const CHAR16 *text) {
  UINTN widest = 0;
  while (text != nullptr && *text != 0) {
    UINTN length = 0;
    while (text[length] != 0 && text[length] != u'\n' && text[length] != u'\r') ++length;
    const UINTN cells = StringCells(text, length);
    if (cells > widest) widest = cells;
    text += length;
    if (*text != 0) ++text;
  }
  return widest;
}

UINT16 CharsFittingWidth(const CHAR16 *text, UINTN cells, UINTN count) {
  if (text == nullptr) return 0;
  UINTN used = 0;
  UINT16 fitting = 0;
  for (UINTN i = 0; i < count && text[i] != 0; ++i) {
    used += CharCells(text[i]);
    if (used > cells) break;
    ++fitting;
  }
  return fitting;
}

CHAR16 *WrapText(const CHAR16 *text, UINTN width, UINT16 *lineCount) {
  if (lineCount != nullptr) *lineCount = 0;
  if (text == nullptr) return nullptr;
  UINT16 lines = 0;
  const UINTN length = EmitWrapped(text, width, nullptr, &lines);
  auto *result = static_cast<CHAR16 *>(AllocateZeroPool((length + 1) * sizeof(CHAR16)));
  if (result == nullptr) return nullptr;
  EmitWrapped(text, width, result, lineCount);
  return result;
}

UINT16 WrappedLineCount(const CHAR16 *text, UINTN width) {
  UINT16 lines = 0;
  if (text != nullptr) EmitWrapped(text, width, nullptr, &lines);
  return lines;
}

CHAR16 *StripEscapeSequences(const CHAR16 *text) {
  if (text == nullptr) return nullptr;
  UINTN length = 0;
  while (text[length] != 0) ++length;
  auto *copy = static_cast<CHAR16 *>(AllocateZeroPool((length + 1) * sizeof(CHAR16)));
  if (copy == nullptr) return nullptr;
  UINTN out = 0;
  for (UINTN i = 0; i < length;) {
    UINTN sequence = SequenceLength(text + i);
    if (sequence == 0) sequence = WrittenSequenceLength(text + i);
    if (sequence != 0) {
      i += sequence;
      continue;
    }
    copy[out++] = text[i++];
  }
  return copy;
}
