#include "engine/forms/action_tables.h"

#include "engine/forms/key_input.h"

namespace {

// Scan codes of the keys the table binds.
enum class Scan : UINT16 {
  F1 = 0x0B,
  F2 = 0x0C,
  F3 = 0x0D,
  F5 = 0x0F,
  F6 = 0x10,
  F7 = 0x11,
  F8 = 0x12,
  F10 = 0x14,
  F11 = 0x15,
  F12 = 0x16,
  Esc = 0x17,
};

constexpr HotKeyActionRecord Key(Scan scan, bool legend) {
  HotKeyActionRecord row;
  row.ScanCode = static_cast<UINT16>(scan);
  row.Legend = legend;
  return row;
}

}  // namespace

std::array<HotKeyActionRecord, kHotKeyActionCount> gHotKeyActionTable = {
    Key(Scan::F3, false), Key(Scan::F7, false),  Key(Scan::F8, false),  Key(Scan::F12, false),
    Key(Scan::F6, false), Key(Scan::F10, false), Key(Scan::F2, true),   Key(Scan::F5, true),
    Key(Scan::F1, true),  Key(Scan::Esc, false), Key(Scan::F11, false),
};

std::array<MenuActionRecord, kMenuActionCount> gMenuActionTable = {{
    {MenuAction::FirmwareUpdate, nullptr},
    {MenuAction::SaveAndExit, nullptr},
    {MenuAction::ExitWithoutSaving, nullptr},
    {MenuAction::SaveSummary, nullptr},
    {MenuAction::ResetWithoutSaving, nullptr},
    {MenuAction::SaveValues, nullptr},
    {MenuAction::LoadPrevious, nullptr},
    {MenuAction::LoadDefaults, nullptr},
    {MenuAction::SaveUserDefaults, nullptr},
    {MenuAction::RestoreUserDefaults, nullptr},
    {MenuAction::BoardSetupRead, nullptr},
}};

UINTN RunHotKeyHandlers(const KeyRecord &key) {
  UINTN ran = 0;
  // A handler may change the table (a mode switch binds other keys), so
  // each row is read as it is reached.
  for (UINTN row = 0; row < kHotKeyActionCount; ++row) {
    const HotKeyActionRecord &entry = gHotKeyActionTable[row];
    if (entry.ScanCode != key.ScanCode || entry.Character != key.UnicodeChar) continue;
    if (!CompareKeyShiftState(key.ShiftState, entry.ShiftState)) continue;
    if (entry.Handler == nullptr) continue;
    entry.Handler(nullptr, nullptr, nullptr);
    ++ran;
  }
  return ran;
}

BOOLEAN DispatchHotKeyAction(const KeyRecord &key) {
  RunHotKeyHandlers(key);
  return FALSE;
}

bool IsScreenCaptureKey(const KeyRecord &key) {
  return key.ScanCode == static_cast<UINT16>(Scan::F12) && key.UnicodeChar == 0;
}

MenuActionRecord *FindMenuAction(UINT8 code) {
  for (MenuActionRecord &row : gMenuActionTable) {
    if (static_cast<UINT8>(row.Code) == code) return &row;
  }
  return nullptr;
}

bool RunMenuAction(UINT8 code) {
  MenuActionRecord *row = FindMenuAction(code);
  if (row == nullptr || row->Handler == nullptr) return false;
  row->Handler(nullptr);
  return true;
}
