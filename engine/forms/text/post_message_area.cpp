#include "engine/forms/text/post_message_area.h"

#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/pool.h"
#include "platform/strings.h"

PostMessageArea gPostMessageArea;

namespace {

bool IsBreak(CHAR16 c) { return c == u'\n' || c == u'\r'; }

UINTN Smaller(UINTN a, UINTN b) { return a < b ? a : b; }

// The area's last row and column limit, clipped to the screen.
UINTN LastRow() { return Smaller(gPostMessageArea.Bottom, gScreenRows - 1); }
UINTN ColumnLimit() { return Smaller(gPostMessageArea.Right, gScreenColumns); }

// Moves rows first..end-1 so that they start at row to; every source row
// is blanked after its copy, and rows that would leave the screen drop.
void MoveRows(UINTN first, UINTN end, UINTN to) {
  auto moveRow = [&](UINTN row) {
    const UINTN target = row - first + to;
    if (row >= gScreenRows) return;
    for (UINTN column = 0; column < gScreenColumns; ++column) {
      const UINTN from = row * gScreenColumns + column;
      if (target < gScreenRows) {
        gTextScreen->Attributes[target * gScreenColumns + column] = gTextScreen->Attributes[from];
        gTextScreen->Characters[target * gScreenColumns + column] = gTextScreen->Characters[from];
      }
      gTextScreen->Attributes[from] = kPlainTextAttribute;
      gTextScreen->Characters[from] = kBlank;
    }
  };
  if (to > first) {
    for (UINTN row = end; row-- > first;) moveRow(row);
  } else {
    for (UINTN row = first; row < end; ++row) moveRow(row);
  }
}

}  // namespace

EFI_STATUS WritePostMessage(const CHAR16 *text, bool advance) {
  PostMessageArea &area = gPostMessageArea;
  if (text == nullptr) return EFI_SUCCESS;
  if (advance && area.Row > area.Bottom) {
    ScrollPostMessageArea();
    area.Row = area.Bottom;
    area.Column = area.Left;
  }
  PoolPtr<CHAR16> piece = PoolPtr<CHAR16>::AllocateZero(StrSize(text));
  if (!piece) return EFI_SUCCESS;
  const UINTN limit = advance ? area.Right : gScreenColumns;
  UINTN startColumn = area.Column;
  UINTN line = 0;
  const CHAR16 *position = text;
  for (;;) {
    UINTN length = 0;
    while (position[length] != 0 && !IsBreak(position[length])) ++length;
    const UINTN room = limit > startColumn ? limit - startColumn : 0;
    UINTN fit = CharsFittingWidth(position, room, length);
    if (advance && area.Row + line >= gScreenRows) {
      ScrollPostMessageArea();
      area.Row = gScreenRows - line - 1;
    }
    // A line that cannot take a single character still takes one, so that
    // the message always moves on.
    if (fit == 0 && length != 0 && startColumn == 0) fit = 1;
    const bool cut = length > fit;
    const UINTN drawn = cut ? fit : length;
    for (UINTN i = 0; i < drawn; ++i) piece[i] = position[i];
    piece[drawn] = 0;
    DrawStringAt(startColumn, area.Row + line, piece.get(), area.Attribute);
    area.Column = startColumn + drawn;
    startColumn = 0;
    if (cut) {
      position += drawn;
      ++line;
      continue;
    }
    position += length;
    if (*position == 0) break;
    if (position[0] == u'\r' && position[1] != u'\n') {
      ++position;
      continue;
    }
    position += position[0] == u'\r' ? 2 : 1;
    ++line;
  }
  if (area.Shown) {
    MarkRowsDirty(area.Top, Smaller(area.Row + line, gScreenRows - 1));
    FlushScreenBuffer();
  }
  if (advance) {
    area.Column = area.Left;
    area.Row = Smaller(area.Row + line + 1, gScreenRows);
  } else {
    area.Row += line;
    if (area.Row > area.Bottom) {
      ScrollPostMessageArea();
      area.Row = area.Bottom;
    }
  }
  return EFI_SUCCESS;
}

void ScrollPostMessageArea() {
  const PostMessageArea &area = gPostMessageArea;
  if (gTextScreen == nullptr || area.Top >= gScreenRows) return;
  const UINTN lastRow = LastRow();
  const UINTN limit = ColumnLimit();
  for (UINTN row = area.Top; row < lastRow; ++row) {
    for (UINTN column = area.Left; column < limit; ++column) {
      const UINTN to = row * gScreenColumns + column;
      const UINTN from = to + gScreenColumns;
      gTextScreen->Attributes[to] = gTextScreen->Attributes[from];
      gTextScreen->Characters[to] = gTextScreen->Characters[from];
    }
  }
  for (UINTN column = area.Left; column < limit; ++column) {
    gTextScreen->Characters[lastRow * gScreenColumns + column] = kBlank;
  }
}

void ShowPostMessageArea(UINTN newTop) {
  PostMessageArea &area = gPostMessageArea;
  if (gTextScreen == nullptr) return;
  if (newTop >= gScreenRows) newTop = gScreenRows - 1;
  if (!area.Shown) {
    const UINTN room = gScreenRows - newTop;
    if (area.Row > area.Top && area.Row - area.Top > room) area.Top = area.Row - room;
    if (newTop != area.Top) {
      if (area.Row > area.Top) MoveRows(area.Top, area.Row, newTop);
      area.Row = area.Row + newTop - area.Top;
      area.Top = newTop;
    }
    area.Bottom = Smaller(area.Bottom, gScreenRows);
    area.Right = Smaller(area.Right, gScreenColumns);
  }
  area.Shown = 1;
  if (area.Row > area.Top) {
    MarkRowsDirty(area.Top, Smaller(area.Row - 1, gScreenRows - 1));
    FlushScreenBuffer();
  }
}

void RepackScreenBufferRows(UINTN newColumns) {
  const UINTN oldColumns = gScreenColumns;
  if (gTextScreen == nullptr || newColumns >= oldColumns) return;
  const UINTN rows = Smaller(gPostMessageArea.Row, gScreenRows);
  for (TextScreenBuffer *buffer : {gTextScreen, gTextScreenShadow}) {
    if (buffer == nullptr) continue;
    for (UINTN row = 1; row < rows; ++row) {
      for (UINTN column = 0; column < newColumns; ++column) {
        buffer->Attributes[row * newColumns + column] = buffer->Attributes[row * oldColumns + column];
        buffer->Characters[row * newColumns + column] = buffer->Characters[row * oldColumns + column];
      }
    }
    for (UINTN cell = rows * newColumns; cell < rows * oldColumns; ++cell) buffer->Characters[cell] = kBlank;
  }
}
