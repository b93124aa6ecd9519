// The records other modules hand to the post manager's boxes: hot keys and
// returned keys, the fields of a text entry box and the items of a post
// menu. Their layouts are seen by callers outside the driver.
#pragma once

#include "engine/core/companion_protocol.h"

#pragma pack(push, 1)
struct PostKeyRecord {
  UINT16 ScanCode;
  UINT16 Character;
  UINT32 ShiftState;
};
static_assert(sizeof(PostKeyRecord) == 8);

enum class TextEntryFilterClass : UINT8 {
  Any = 0,
  Digits = 1,
  Letters = 2,
  LettersAndDigits = 3,
  Callback = 4,  // the caller's filter decides
};

struct TextEntryItem {
  UINT16 Prompt;  // string id in the caller's HII handle
  UINT8 MaxLength;
  UINT8 Filter;  // a TextEntryFilterClass
  UINT8 Masked;  // 1: shown as "*"
  UINT8 Reserved[3];
  CHAR16 *Buffer;  // initial text in, entered text out (MaxLength + 1)
};
static_assert(sizeof(TextEntryItem) == 16);

enum class PostMenuItemKind : UINT8 {
  Normal = 0,
  Disabled = 1,  // shown grey, passed over by Up and Down
  Hidden = 2,    // reached by its hot key only
  ExitKey = 3,   // hidden; its hot key ends the menu
};

// Called when the item is chosen, with the caller's index of the item.
using PostMenuCallback = void(EFIAPI *)(void *context, void *list, UINT16 *selected);

struct PostMenuItem {
  UINT16 Text;  // string id; 0 is a separator line
  UINT16 Reserved0;
  UINT16 HotKeyScanCode;  // scan code, character and shift 0: no hot key
  UINT16 HotKeyCharacter;
  UINT32 HotKeyShiftState;
  UINT32 Reserved1;
  PostMenuCallback Callback;  // NULL: choosing the item ends the menu
  void *Context;
  UINT8 Kind;  // a PostMenuItemKind
  UINT8 Reserved2[7];
};
static_assert(sizeof(PostMenuItem) == 40);
#pragma pack(pop)

// The text id that marks a caller's item as hidden.
inline constexpr UINT16 kPostMenuHiddenText = 1;
