#include "engine/core/hook_defaults/key_actions.h"

#include "engine/forms/key_input.h"

namespace {

// Scan codes of the UEFI simple text input.
enum ScanCode : UINT16 {
  kScanNone = 0x00,
  kScanUp = 0x01,
  kScanDown = 0x02,
  kScanRight = 0x03,
  kScanLeft = 0x04,
  kScanHome = 0x05,
  kScanEnd = 0x06,
  kScanPageUp = 0x09,
  kScanPageDown = 0x0A,
  kScanEsc = 0x17,
};

constexpr UINT32 kEitherShift = 0x80000003;

struct KeyRow {
  KeyAction Action;
  CHAR16 Character;
  UINT16 ScanCode;
  UINT32 ShiftState;
};

constexpr KeyRow kKeyRows[] = {
    {KeyAction::Enter, u'\r', kScanNone, 0},
    {KeyAction::Tab, u'\t', kScanNone, 0},
    {KeyAction::ShiftTab, u'\t', kScanNone, kEitherShift},
    {KeyAction::Backspace, 0x08, kScanNone, 0},
    {KeyAction::Minus, u'-', kScanNone, 0},
    {KeyAction::Space, u' ', kScanNone, 0},
    {KeyAction::Plus, u'+', kScanNone, 0},
    {KeyAction::Left, 0, kScanLeft, 0},
    {KeyAction::Right, 0, kScanRight, 0},
    {KeyAction::Up, 0, kScanUp, 0},
    {KeyAction::Down, 0, kScanDown, 0},
    {KeyAction::Esc, 0, kScanEsc, 0},
    {KeyAction::PageUp, 0, kScanPageUp, 0},
    {KeyAction::PageDown, 0, kScanPageDown, 0},
    {KeyAction::ScrollUp, u'k', kScanNone, 0},
    {KeyAction::ScrollDown, u'm', kScanNone, 0},
    {KeyAction::Home, 0, kScanHome, 0},
    {KeyAction::End, 0, kScanEnd, 0},
};

struct ClickRow {
  UINT32 Kind;
  KeyAction Action;
};

constexpr ClickRow kClickRows[] = {
    {1, KeyAction::Esc},       {2, KeyAction::ClickSecondary}, {4, KeyAction::Enter},
    {6, KeyAction::ClickDrag}, {9, KeyAction::ClickWheel},
};

}  // namespace

UINT32 MapKeyToAction(KeyRecord *key) {
  if (key == nullptr) return static_cast<UINT32>(KeyAction::None);
  for (const KeyRow &row : kKeyRows) {
    if (row.Character == key->UnicodeChar && row.ScanCode == key->ScanCode &&
        CompareKeyShiftState(key->ShiftState, row.ShiftState)) {
      return static_cast<UINT32>(row.Action);
    }
  }
  const CHAR16 c = key->UnicodeChar;
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return static_cast<UINT32>(KeyAction::Letter);
  if (c >= u'0' && c <= u'9') return static_cast<UINT32>(KeyAction::Digit);
  return static_cast<UINT32>(KeyAction::None);
}

UINT32 ClickKindToAction(const ClickData *click) {
  if (click == nullptr) return static_cast<UINT32>(KeyAction::None);
  for (const ClickRow &row : kClickRows) {
    if (row.Kind == click->Kind) return static_cast<UINT32>(row.Action);
  }
  return static_cast<UINT32>(KeyAction::None);
}
