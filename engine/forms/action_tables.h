// The hot keys and menu actions of the graphical setup: two tables whose
// keys and codes are fixed here and whose handlers the board's pages fill
// in when the board starts. A row without a handler is passed over.
#pragma once

#include <array>

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/types.h"

// Called with three null arguments (the text-mode page application binds
// the same functions and passes its own); no result.
using HotKeyHandler = void (*)(void *, void *, void *);

struct HotKeyActionRecord {
  UINT16 ScanCode = 0;
  CHAR16 Character = 0;
  UINT32 ShiftState = 0;
  HotKeyHandler Handler = nullptr;
  // The text-mode page application shows these keys in its legend.
  bool Legend = false;
};

// The rows of gHotKeyActionTable, in table order.
enum class HotKeyAction : UINT8 {
  Favourites = 0,  // F3
  ModeSwitch,      // F7: easy and advanced mode
  BootMenu,        // F8, from the easy-mode page
  ScreenCapture,   // F12
  FanControl,      // F6
  SaveSummary,     // F10
  LoadPrevious,    // F2
  LoadDefaults,    // F5
  GeneralHelp,     // F1
  Exit,            // Esc
  TuningWizard,    // F11
  Count,
};

inline constexpr UINTN kHotKeyActionCount = static_cast<UINTN>(HotKeyAction::Count);
extern std::array<HotKeyActionRecord, kHotKeyActionCount> gHotKeyActionTable;

inline HotKeyActionRecord &HotKeyRow(HotKeyAction action) { return gHotKeyActionTable[static_cast<UINTN>(action)]; }

// Runs the handler of every row whose key (scan code and character) and
// shift state match the press. Always FALSE: the key goes on to others.
BOOLEAN DispatchHotKeyAction(const KeyRecord &key);
// The same, giving the number of handlers that ran.
UINTN RunHotKeyHandlers(const KeyRecord &key);
// The screen-capture key works in dialogs too.
bool IsScreenCaptureKey(const KeyRecord &key);

// Menu actions, by the code a link question's entry names.
enum class MenuAction : UINT8 {
  SaveAndExit = 1,
  ExitWithoutSaving = 2,
  SaveValues = 3,
  LoadPrevious = 4,
  LoadDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  SaveSummary = 9,
  ResetWithoutSaving = 10,
  FirmwareUpdate = 0x27,
  BoardSetupRead = 0x28,
};

// Called with one pointer, which the handlers ignore; no result.
using MenuActionHandler = void (*)(void *);

struct MenuActionRecord {
  MenuAction Code = MenuAction::SaveAndExit;
  MenuActionHandler Handler = nullptr;
};

inline constexpr UINTN kMenuActionCount = 11;
extern std::array<MenuActionRecord, kMenuActionCount> gMenuActionTable;

// The row of code; null when the table has none.
MenuActionRecord *FindMenuAction(UINT8 code);
// Runs the handler of code's row. False when there is no row or it has no
// handler.
bool RunMenuAction(UINT8 code);
