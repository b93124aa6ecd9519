#include "engine/forms/key_input.h"

#include "engine/forms/timer_events.h"
#include "platform/services.h"

namespace {

constexpr UINT32 kSidePairs[] = {
    EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_SHIFT_PRESSED,
    EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED,
    EFI_RIGHT_ALT_PRESSED | EFI_LEFT_ALT_PRESSED,
    EFI_RIGHT_LOGO_PRESSED | EFI_LEFT_LOGO_PRESSED,
};

// More than any burst a person types; a key source that never runs dry
// cannot hold the reader.
constexpr UINTN kMaxDroppedKeys = 64;

enum class WaitIndex : UINTN { Key = 0, Timer = 1 };

}  // namespace

CORE_KEY_CODE_PROTOCOL *ConsoleKeyCode() {
  if (gST == nullptr || gST->ConsoleInHandle == nullptr) return nullptr;
  CORE_KEY_CODE_PROTOCOL *keyCode = nullptr;
  if (EFI_ERROR(
          gBS->HandleProtocol(gST->ConsoleInHandle, &gCoreKeyCodeProtocolGuid, reinterpret_cast<void **>(&keyCode))))
    return nullptr;
  return keyCode;
}

EFI_STATUS ReadKeyWithTimeout(KeyRecord *key, UINT64 timeout) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  CORE_KEY_CODE_PROTOCOL *keyCode = ConsoleKeyCode();
  if (keyCode == nullptr) return EFI_NOT_READY;

  EFI_EVENT timer = nullptr;
  EFI_STATUS status = CreateTimerEvent(&timer, nullptr, nullptr, TimerRelative, timeout, TPL_CALLBACK);
  if (EFI_ERROR(status)) return status;
  EFI_EVENT events[] = {keyCode->WaitForKey, timer};
  UINTN index = 0;
  status = gBS->WaitForEvent(2, events, &index);
  CloseEventSafe(&timer);
  if (EFI_ERROR(status)) return status;
  if (index == static_cast<UINTN>(WaitIndex::Timer)) return EFI_NOT_READY;

  *key = {};
  status = keyCode->ReadKey(keyCode, key);
  if (EFI_ERROR(status)) return status;
  // A bare shift or toggle change leaves what follows it (the key it
  // modifies) for the next read.
  if ((key->ToggleState & EFI_KEY_STATE_EXPOSED) != 0 && key->ScanCode == SCAN_NULL && key->UnicodeChar == 0)
    return EFI_NOT_READY;

  KeyRecord dropped{};
  for (UINTN i = 0; i < kMaxDroppedKeys && !EFI_ERROR(keyCode->ReadKey(keyCode, &dropped)); ++i) {
  }
  return EFI_SUCCESS;
}

bool CompareKeyShiftState(UINT32 actual, UINT32 wanted) {
  actual &= ~EFI_SHIFT_STATE_VALID;
  wanted &= ~EFI_SHIFT_STATE_VALID;
  if (actual == wanted) return true;
  UINT32 ignored = 0;
  for (UINT32 pair : kSidePairs) {
    if ((wanted & pair) != pair) continue;
    if ((actual & pair) == 0) return false;
    ignored |= pair;
  }
  return ignored != 0 && (actual & ~ignored) == (wanted & ~ignored);
}
