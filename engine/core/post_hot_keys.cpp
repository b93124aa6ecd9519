#include "engine/core/post_hot_keys.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_screen.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/boot_hot_keys.h"
#include "engine/forms/boot_logo_table.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/key_input.h"
#include "engine/forms/text/post_screen_setup.h"
#include "engine/forms/timer_events.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/engine_strings.h"

EFI_EVENT gPostTimerEvent = nullptr;
UINT8 gBootMenuMessageShown = 0;
PostKeyCallback gPostKeyCallback = nullptr;

namespace {

constexpr UINT64 kPostKeyInterval = 5000000;  // 0.5 s in 100 ns units
constexpr CHAR16 kTab = 9;
constexpr CHAR16 kKeypadDelete = u'.';
// More than any burst a person types.
constexpr UINTN kMaxBurstKeys = 64;

// The board's key handlers; none on this board.
constexpr PostKeyHandler kPostKeyHandlers[] = {nullptr};

bool Plain(const KeyRecord &key) { return CompareKeyShiftState(key.ShiftState, 0); }

bool IsPartial(const KeyRecord &key) { return (key.ToggleState & EFI_KEY_STATE_EXPOSED) != 0; }

bool IsSetupKey(const KeyRecord &key) {
  if (!Plain(key)) return false;
  if ((key.ScanCode == SCAN_DELETE || key.ScanCode == SCAN_F2) && key.UnicodeChar == 0) return true;
  return key.ScanCode == SCAN_NULL && key.UnicodeChar == kKeypadDelete;
}

void ShowBootMenuMessage() {
  if (gBootMenuMessageShown != 0) return;
  gBootMenuMessageShown = 1;
  PoolPtr<CHAR16> text(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::EnteringBootMenu), nullptr));
  if (text) gPostManagerProtocol.DisplayPostMessage(text.get());
}

const BootKeyOption *FindBootKeyOption(const KeyRecord &key) {
  for (UINTN i = 0; i < gBootKeyOptions.Count; ++i) {
    const BootKeyOption &option = gBootKeyOptions.Records[i];
    if (option.ScanCode == key.ScanCode && option.Character == key.UnicodeChar &&
        CompareKeyShiftState(key.ShiftState, option.ShiftState))
      return &option;
  }
  return nullptr;
}

PostKeyCallback ClaimByHandler(const KeyRecord &key) {
  for (PostKeyHandler handler : kPostKeyHandlers) {
    if (handler == nullptr) break;
    PostKeyCallback callback = nullptr;
    if (handler(key.ScanCode, key.UnicodeChar, key.ShiftState, &callback) && callback != nullptr) return callback;
  }
  return nullptr;
}

void ActOnKey(const KeyRecord &key) {
  if (IsSetupKey(key)) {
    gEnterSetup = 1;
    return;
  }
  if (key.ScanCode == SCAN_F8 && Plain(key)) {
    ShowBootMenuMessage();
    gBootFlow = static_cast<UINT32>(BootFlow::BootMenu);
    return;
  }
  if (const BootKeyOption *option = FindBootKeyOption(key)) {
    gBootFlow = static_cast<UINT32>(BootFlow::KeyOption);
    gKeyOptionNumber = option->BootOption;
    return;
  }
  if (PostKeyCallback callback = ClaimByHandler(key)) {
    gPostKeyCallback = callback;
    gBootFlow = static_cast<UINT32>(BootFlow::PlatformKey);
    return;
  }
  if (key.UnicodeChar == kTab && key.ScanCode == SCAN_NULL && gQuietBoot != 0) LeaveLogoForTextScreen();
}

}  // namespace

void LeaveLogoForTextScreen() {
  gQuietBoot = 0;
  ClearGraphicsScreen();
  InvalidateBootLogoTable();
  HookQuietBootExit();
  SetupPostScreen();
}

void CheckForPostHotKeys(EFI_EVENT, void *) {
  if (gST->ConsoleInHandle == nullptr) return;
  CORE_KEY_CODE_PROTOCOL *keyCode = nullptr;
  if (EFI_ERROR(
          gBS->HandleProtocol(gST->ConsoleInHandle, &gCoreKeyCodeProtocolGuid, reinterpret_cast<void **>(&keyCode))))
    return;
  if (gST->ConIn == nullptr || gEnterSetup != 0 || gBootFlow != static_cast<UINT32>(BootFlow::None)) return;
  KeyRecord key{};
  while (!EFI_ERROR(keyCode->ReadKey(keyCode, &key))) {
    if (IsPartial(key) && key.ScanCode == SCAN_NULL && key.UnicodeChar == 0) continue;
    KeyRecord rest{};
    for (UINTN i = 0; i < kMaxBurstKeys && !EFI_ERROR(keyCode->ReadKey(keyCode, &rest)) && !IsPartial(rest); ++i) {
    }
    ActOnKey(key);
    if (gEnterSetup != 0 || gBootFlow != static_cast<UINT32>(BootFlow::None)) return;
  }
}

EFI_STATUS StartPostKeyTimer() {
  if (gPostTimerEvent == nullptr) {
    EFI_STATUS status = gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, HookCheckPostKeysNotify, nullptr,
                                         &gPostTimerEvent);
    if (EFI_ERROR(status)) return status;
    status = gBS->SetTimer(gPostTimerEvent, TimerPeriodic, kPostKeyInterval);
    if (EFI_ERROR(status)) {
      CloseEventSafe(&gPostTimerEvent);
      return status;
    }
  }
  return gBS->SignalEvent(gPostTimerEvent);
}

void StopPostKeyTimer() { CloseEventSafe(&gPostTimerEvent); }
