// Measuring text in screen cells and wrapping it into lines that fit a
// width. A narrow character takes one cell, a wide one two.
#pragma once

#include "platform/uefi/types.h"

// Cells of one character; 0 for a character the font cannot measure.
UINTN CharCells(CHAR16 character);
bool IsWideChar(CHAR16 character);
// Cells of the first count characters (all of them for the default).
UINTN StringCells(const CHAR16 *text, UINTN count = ~UINTN{0});
// Cells of the widest of the text's lines, which end at a line feed or a
// carriage return; 0 for NULL.
UINTN WidestLine(const CHAR16 *text);
// The number of leading characters (of at most count) whose cells add up
// to no more than cells.
UINT16 CharsFittingWidth(const CHAR16 *text, UINTN cells, UINTN count = ~UINTN{0});

// A new text: the lines of text wrapped at blanks to width cells, each
// ending in "\n"; a colour sequence carries on to the following lines.
// Every line takes at least one character, so any width terminates. The
// caller frees the result; NULL without pool or for a NULL text.
CHAR16 *WrapText(const CHAR16 *text, UINTN width, UINT16 *lineCount);
// The number of lines WrapText makes of the text (0 for none).
UINT16 WrappedLineCount(const CHAR16 *text, UINTN width);

// A new copy without colour sequences, in both the raw form and the one
// written out as the five characters "\x1b[". NULL for NULL.
CHAR16 *StripEscapeSequences(const CHAR16 *text);
