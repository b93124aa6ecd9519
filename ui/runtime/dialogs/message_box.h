// Graphical message boxes: a title, a text and one or two buttons in a
// pop-up that runs its own nested loop until a button is pressed or the
// box is left; the current form page returns afterwards.
#pragma once

#include "platform/uefi/protocols/hii.h"

enum class MessageBoxType : UINT8 {
  OkCancel = 0,
  Ok = 1,  // one button
  YesNo = 3,
};

// The answer: 0 for the first button, 1 for the second and for a box left
// any other way.
inline constexpr UINT8 kMessageBoxFirstButton = 0;
inline constexpr UINT8 kMessageBoxOtherAnswer = 1;

// Ids of the engine's own strings.
UINT8 ShowMessageBox(EFI_STRING_ID titleId, EFI_STRING_ID textId, MessageBoxType type);
// Literal texts, kept as engine strings whose ids the next box reuses.
UINT8 ShowMessageBoxText(const CHAR16 *title, const CHAR16 *text, MessageBoxType type);

// The type code other drivers pass: 1 and 3 as named, every other value
// two buttons "Ok" and "Cancel".
MessageBoxType MessageBoxTypeOf(UINT8 code);

// The engine string ids the box's buttons show.
EFI_STRING_ID MessageBoxButtonText(MessageBoxType type, UINT8 button);
// Records the answer of a button and ends the box's loop.
void AnswerMessageBox(UINT8 answer);
