#include "reference_board/key_code/key_code.h"

#include "platform/memory.h"
#include "platform/services.h"

namespace board {
namespace {

struct KeyCodeService {
  CORE_KEY_CODE_PROTOCOL Protocol{};
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *Input = nullptr;
  EFI_HANDLE Handle = nullptr;
};

KeyCodeService gService;
EFI_EVENT gInputArrival = nullptr;
void *gInputRegistration = nullptr;

EFI_STATUS EFIAPI ReadKey(CORE_KEY_CODE_PROTOCOL *This, KeyRecord *key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  EFI_KEY_DATA data{};
  const EFI_STATUS status = gService.Input->ReadKeyStrokeEx(gService.Input, &data);
  if (EFI_ERROR(status)) return status;
  *key = MakeKeyRecord(data);
  return EFI_SUCCESS;
}

// The console-input handle, or else the first handle whose extended input
// arrived since the watch began: the console may name its handle only
// after installing the input.
EFI_HANDLE InputHandle() {
  void *input = nullptr;
  if (gST->ConsoleInHandle != nullptr &&
      !EFI_ERROR(gBS->HandleProtocol(gST->ConsoleInHandle, &gEfiSimpleTextInputExProtocolGuid, &input)))
    return gST->ConsoleInHandle;
  EFI_HANDLE arrived = nullptr;
  UINTN size = sizeof(arrived);
  if (EFI_ERROR(gBS->LocateHandle(ByRegisterNotify, nullptr, gInputRegistration, &size, &arrived))) return nullptr;
  return arrived;
}

void EFIAPI OnInputArrival(EFI_EVENT event, void *context) {
  if (EFI_ERROR(InstallKeyCodeProtocol(InputHandle()))) return;
  gBS->CloseEvent(gInputArrival);
  gInputArrival = nullptr;
}

}  // namespace

KeyRecord MakeKeyRecord(const EFI_KEY_DATA &key) {
  KeyRecord record{};
  record.ScanCode = key.Key.ScanCode;
  record.UnicodeChar = key.Key.UnicodeChar;
  record.ShiftState = key.KeyState.KeyShiftState;
  record.ToggleState = key.KeyState.KeyToggleState;
  if (key.Key.ScanCode == SCAN_NULL && key.Key.UnicodeChar == 0)
    record.ToggleState |= EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED;
  return record;
}

EFI_STATUS InstallKeyCodeProtocol(EFI_HANDLE console) {
  if (gService.Handle != nullptr) return EFI_SUCCESS;
  if (console == nullptr) return EFI_NOT_FOUND;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *input = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(console, &gEfiSimpleTextInputExProtocolGuid, reinterpret_cast<void **>(&input))))
    return EFI_NOT_FOUND;

  gService.Input = input;
  gService.Protocol.ReadKey = ReadKey;
  gService.Protocol.WaitForKey = input->WaitForKeyEx;
  EFI_HANDLE handle = console;
  const EFI_STATUS status =
      gBS->InstallProtocolInterface(&handle, &gCoreKeyCodeProtocolGuid, EFI_NATIVE_INTERFACE, &gService.Protocol);
  if (EFI_ERROR(status)) {
    gService.Input = nullptr;
    return status;
  }
  gService.Handle = handle;
  return EFI_SUCCESS;
}

}  // namespace board

using namespace board;

EFI_STATUS EFIAPI KeyCodeEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  if (!EFI_ERROR(InstallKeyCodeProtocol(gST->ConsoleInHandle))) return EFI_SUCCESS;

  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnInputArrival, nullptr, &gInputArrival);
  if (EFI_ERROR(status)) return status;
  status = gBS->RegisterProtocolNotify(&gEfiSimpleTextInputExProtocolGuid, gInputArrival, &gInputRegistration);
  if (EFI_ERROR(status)) {
    gBS->CloseEvent(gInputArrival);
    gInputArrival = nullptr;
  }
  return status;
}
