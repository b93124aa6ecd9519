// What widgets tell their owner. The owner callback is called as
// callback(context item, event record, value); the record's first field is
// the event code.
#pragma once

#include "platform/uefi/types.h"

enum class WidgetEvent : UINT32 {
  // A password box reports each typed character under its key action
  // (0 any character, 14 letter, 15 digit, 16 "k", 17 "m") and Backspace
  // as 12; the value points at the character, which the owner may change.
  PasswordCharacter = 0,
  PasswordBackspace = 12,
  PasswordLetter = 14,
  PasswordDigit = 15,
  PasswordLetterK = 16,
  PasswordLetterM = 17,

  FlowFocus = 3,        // value: none when the focus entered, a pointer to 3 when it left
  Activate = 9,         // activate, select or commit; value: none or the new value
  Cancel = 13,          // Esc in an option list, or a click outside one
  Tick = 23,            // a page container's tick; the editors' picker opened or closed
  FocusGained = 26,     // value: pointer to 1
  FocusLost = 27,       // value: pointer to 0
  PointerEntered = 28,  // value: pointer to 0
  PointerLeft = 29,     // value: pointer to 1; also before an activation and on focus loss
  FocusMoved = 30,      // the focus moved inside a nested page
  EditBegan = 31,
  Clicked = 32,
};

// The flow container's value when the focus left it.
inline constexpr UINT32 kFlowFocusLeft = 3;

// The date and time editors' tick values: picker opened, picker closed.
inline constexpr UINT32 kPickerOpened = 3001;
inline constexpr UINT32 kPickerClosed = 3002;

// The record a widget passes with an event; the code comes first.
struct WidgetEventRecord {
  WidgetEvent Code = WidgetEvent::Activate;
};
