// The graphical edit box: a title, a prompt and one entry over the
// caller's text buffer, in a pop-up that runs its own nested loop until the
// text is committed or the box is left.
#pragma once

#include "platform/uefi/protocols/hii.h"

namespace item_kind {
inline constexpr UINT32 kEditBoxEntry = 0x1001F;
}

// The caller's buffer while the box runs, and its size in characters (the
// terminator included).
struct EditBoxState {
  CHAR16 *Text = nullptr;
  UINTN Size = 0;
};
extern EditBoxState gEditBox;

// Copies at most size - 1 characters of text into buffer and ends it;
// nothing for a buffer of no size.
void CopyEditBoxText(CHAR16 *buffer, UINTN size, const CHAR16 *text);

// Shows the box over buffer (size characters with the terminator): the
// typed text is copied into it when committed. Texts are strings of
// package; without one, of the engine.
void ShowEditBox(EFI_HII_HANDLE package, EFI_STRING_ID titleId, EFI_STRING_ID textId, CHAR16 *buffer, UINTN size);

// The box's root while it is shown.
struct SetupNode;
SetupNode *EditBoxNode();

// The entry committed text: it goes into the caller's buffer and the box
// ends.
void CommitEditBoxText(const CHAR16 *text);
