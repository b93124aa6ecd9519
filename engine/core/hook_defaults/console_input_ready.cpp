#include "engine/core/hook_defaults/console_input_ready.h"

#include "platform/services.h"
#include "platform/uefi/protocols/console.h"

bool gConsoleInputReadySignalled = false;

namespace {

EFI_EVENT gInputArrival = nullptr;
void *gInputRegistration = nullptr;

void EFIAPI IgnoreSignal(EFI_EVENT event, void *context) {}

void SignalReadyGroup() {
  EFI_EVENT event = nullptr;
  if (EFI_ERROR(gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreSignal, nullptr, &kConsoleInputReadyGroupGuid,
                                   &event)))
    return;
  gBS->SignalEvent(event);
  gBS->CloseEvent(event);
}

// A text input that arrived since the watch began counts as well: the
// console names it as ConIn only after installing it.
bool TextInputArrived() {
  if (gInputRegistration == nullptr) return false;
  EFI_HANDLE arrived = nullptr;
  UINTN size = sizeof(arrived);
  return !EFI_ERROR(gBS->LocateHandle(ByRegisterNotify, nullptr, gInputRegistration, &size, &arrived));
}

void EFIAPI WaitForConsoleInput(EFI_EVENT event, void *context) {
  if (gConsoleInputReadySignalled) return;
  if (gST->ConIn != nullptr || TextInputArrived()) {
    SignalReadyGroup();
    gConsoleInputReadySignalled = true;
    if (gInputArrival != nullptr) {
      gBS->CloseEvent(gInputArrival);
      gInputArrival = nullptr;
      gInputRegistration = nullptr;
    }
    return;
  }
  if (gInputArrival != nullptr) return;
  if (EFI_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, WaitForConsoleInput, nullptr, &gInputArrival)))
    return;
  if (EFI_ERROR(gBS->RegisterProtocolNotify(&gEfiSimpleTextInProtocolGuid, gInputArrival, &gInputRegistration))) {
    gBS->CloseEvent(gInputArrival);
    gInputArrival = nullptr;
  }
}

}  // namespace

void SignalConsoleInputReady() {
  if (gST->ConIn != nullptr) {
    SignalReadyGroup();
    return;
  }
  WaitForConsoleInput(nullptr, nullptr);
}
