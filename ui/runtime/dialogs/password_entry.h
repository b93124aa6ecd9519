// The check and the write behind the password entry pop-up: the current
// password typed must match the stored one, the new one and its
// confirmation must agree and fit the question's lengths, and only a
// write the formset's callback accepts changes the stored password.
#pragma once

#include "engine/forms/ifr/form_tables.h"

enum class PasswordEntryResult : UINT8 {
  Applied = 1,       // the new password is stored
  ConfirmClear = 2,  // both new fields empty: ask before clearing
  Invalid = 3,       // lengths, a mismatch, a missing current password or a refusal
  WrongCurrent = 4,  // the current password typed is not the stored one
};

// What the user typed; null for a field left untouched.
struct PasswordEntryTexts {
  const CHAR16 *Current = nullptr;
  const CHAR16 *New = nullptr;
  const CHAR16 *Confirm = nullptr;
};

// Whether the pop-up asks for the current password: one is stored, or the
// question's storage checks it itself.
bool IsCurrentPasswordRequired(const ControlInfo &control);

// Checks the texts and, when they pass, stores the new password (encoded
// where the question stores it so) and runs the formset's callback. A
// refused callback leaves the old password in place.
PasswordEntryResult ApplyPasswordEntry(ControlInfo &control, const PasswordEntryTexts &texts);

// Stores an empty password, as confirmed after ConfirmClear.
EFI_STATUS ClearPassword(ControlInfo &control);
