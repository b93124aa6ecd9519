// The password entry pop-up of a password question: the current password
// (only when one must be given), the new one and its confirmation, with Ok
// and Cancel. The fields keep what is typed into them; Ok checks and
// stores it (password_entry.h) and tells the user what went wrong.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "ui/runtime/setup/setup_node.h"

namespace item_kind {
inline constexpr UINT32 kPasswordEntryField = 0x10141;
}

// What one field of the pop-up holds.
struct PasswordEntryField {
  UINT16 Maximum = 0;       // characters
  CHAR16 *Typed = nullptr;  // owned, terminated; null before the first key
  UINTN Length = 0;
};

// The fields of the pop-up, by their own ids.
enum class PasswordField : UINT32 {
  Current = 31,
  New = 34,
  Confirm = 37,
};

// Builds the pop-up for the question (the old one's widgets released
// first) and shows it; the focus goes to its first field.
void OpenPasswordEntry(ControlInfo *control);
// The pop-up's root while it is open, else null.
SetupNode *PasswordEntryNode();
// The item of a field; null when the pop-up lacks it (the current password
// when none is asked for).
SetupNodeItem *PasswordEntryFieldItem(PasswordField field);

// A key typed into a field: a printable character is appended (within the
// field's maximum); backspace removes the last one. Anything else is
// turned into a character the field drops. Backspace is code 12 with a
// null character.
void EntryPageKey(SetupNodeItem *item, CHAR16 *character, bool backspace);

// Turns a character a password cannot hold (outside printable ASCII) into
// one the field drops; false for such a character.
bool KeepPasswordCharacter(CHAR16 *character);

// Ok: checks and stores; on success the form page returns, otherwise a box
// explains and the fields are emptied for another try.
void EntryPageOkHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// Cancel: the form page returns, the password unchanged.
void EntryPageCancelHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
