// The POST message area: where the messages of other drivers are written
// during POST, scrolling when full. Messages collect in the screen buffer
// from driver entry on and are shown once the POST screen exists.
#pragma once

#include "platform/uefi/types.h"

struct PostMessageArea {
  UINTN Left = 0;
  UINTN Top = 0;
  UINTN Right = 100;  // column limit of wrapped messages
  UINTN Bottom = 31;  // last row, inclusive
  UINTN Column = 0;   // message cursor
  UINTN Row = 0;
  UINT8 Attribute = 0;  // 0: the cells keep their attribute
  UINT8 Shown = 0;      // placed on the POST screen
};

extern PostMessageArea gPostMessageArea;

// Writes a message at the cursor. With advance the message starts a row of
// its own and wraps at Right; without, it continues where the cursor is.
// The text is only read.
EFI_STATUS WritePostMessage(const CHAR16 *text, bool advance);
void ScrollPostMessageArea();
// Moves the messages gathered so far below the rows from newTop on and
// shows them.
void ShowPostMessageArea(UINTN newTop);
// Re-lays the rows above the cursor for a screen of fewer columns.
void RepackScreenBufferRows(UINTN newColumns);
