// The engine's own password box: a framed prompt on the text screen, an
// entry field that shows one star per character, and the refusal message.
#pragma once

#include "platform/uefi/protocols/console.h"

inline constexpr UINTN kPasswordFieldCells = 20;

// Where the parts of the box lie, in text cells. The field and the
// refusal message are centred between the frame's sides and never reach
// them; on a screen too narrow for the box both are cut to its inside.
struct PasswordBoxLayout {
  UINTN Column = 0;  // the frame's left column
  UINTN Row = 0;     // the frame's top row
  UINTN Width = 0;   // frame included
  UINTN Height = 0;
  UINTN TitleLines = 1;
  UINTN FieldColumn = 0;
  UINTN FieldRow = 0;
  UINTN FieldCells = 0;
  UINTN MessageColumn = 0;
  UINTN MessageCells = 0;
};
PasswordBoxLayout LayOutPasswordBox(UINTN screenColumns, UINTN screenRows, UINTN titleCells, UINTN messageCells);

// Draws the box titled by the engine string, sized for the field and for
// the refusal message.
PasswordBoxLayout DrawPasswordBox(EFI_STRING_ID title);
// Reads up to length characters into buffer (length + 1 CHAR16).
// EFI_SUCCESS on Enter, EFI_ABORTED on Esc with the buffer emptied.
EFI_STATUS ReadPasswordEntry(CHAR16 *buffer, UINTN length, const PasswordBoxLayout &box);
// Shows "Invalid Password" in place of the field; with wait, until Enter.
void ShowInvalidPassword(const PasswordBoxLayout &box, bool wait);

// Waits for a key of the console input and reads it.
EFI_STATUS WaitAndReadKey(KeyRecord *key);
