// Colour changes written into label texts: the escape character (or the
// five characters "\x1b") and "[", then numbers separated by ";" and a
// final "m" within eight characters of the bracket. The number between the
// first and second ";" picks the colour; a sequence with fewer than two
// ";" is skipped but changes nothing.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct ColourEscape {
  UINTN Length = 0;  // characters of the sequence, 0 when none starts here
  bool ChangesColour = false;
  UINT32 Colour = 0;
};

// The sequence that starts at text[0] (of remaining characters).
ColourEscape MatchColourEscape(const CHAR16 *text, UINTN remaining);
// The ARGB text colour of a colour code; codes 38 to 45 are text colours
// too, and any other code is black.
UINT32 ColourOfCode(UINT32 code);

// A copy of text without its sequences (a pool block with a terminator),
// and its length; NULL without pool.
PoolPtr<CHAR16> StripColourEscapes(const CHAR16 *text, UINTN length, UINTN *strippedLength);
