// The engine's own meaning of keys and clicks: the action codes that every
// text box, list and control acts on, and the defaults of the hooks that
// turn a key or a click into one.
#pragma once

#include "platform/uefi/protocols/console.h"

enum class KeyAction : UINT32 {
  None = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  Down = 4,
  PageUp = 5,
  PageDown = 6,
  Tab = 7,
  ShiftTab = 8,
  Enter = 9,
  Plus = 10,
  Minus = 11,
  Backspace = 12,
  Esc = 13,
  Letter = 14,
  Digit = 15,
  ScrollUp = 16,    // "k"
  ScrollDown = 17,  // "m"
  Home = 18,
  End = 19,
  ClickSecondary = 20,
  ClickDrag = 21,
  ClickWheel = 22,
  Space = 24,
};

// The click of an input event: where, and the pointer's kind of click.
#pragma pack(push, 1)
struct ClickData {
  UINT32 Row;
  UINT32 Column;
  UINT32 Kind;
  UINT8 Rest[8];
};
#pragma pack(pop)
static_assert(sizeof(ClickData) == 20);

UINT32 MapKeyToAction(KeyRecord *key);
UINT32 ClickKindToAction(const ClickData *click);
