// The engine's own password box: a framed prompt on the text screen, an
// entry field that shows one star per character, and the refusal message.
#pragma once

#include "platform/uefi/protocols/console.h"

inline constexpr UINTN kPasswordFieldCells = 20;

// Draws the box titled by the engine string; *x, *y receive the entry
// field's cell.
void DrawPasswordBox(EFI_STRING_ID title, UINTN width, UINTN *x, UINTN *y);
// Reads up to length characters into buffer (length + 1 CHAR16).
// EFI_SUCCESS on Enter, EFI_ABORTED on Esc with the buffer emptied.
EFI_STATUS ReadPasswordEntry(CHAR16 *buffer, UINTN length, UINTN x, UINTN y);
// Shows "Invalid Password" over the field; with wait, until Enter.
void ShowInvalidPassword(UINTN x, UINTN y, bool wait);

// Waits for a key of the console input and reads it.
EFI_STATUS WaitAndReadKey(KeyRecord *key);
