#include "engine/core/hook_defaults/post_key_policy.h"

#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

EFI_EVENT gSecondPostTimerEvent = nullptr;

void CallBoardKeyProtocol(EFI_EVENT event, void *context) {
  BOARD_KEY_PROTOCOL *board = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gBoardKeyProtocolGuid, nullptr, reinterpret_cast<void **>(&board)))) return;
  board->CheckKeys(0);
}

void StopPostTimer() {
  if (gSecondPostTimerEvent == nullptr) return;
  gBS->SetTimer(gSecondPostTimerEvent, TimerCancel, 0);
  gBS->CloseEvent(gSecondPostTimerEvent);
  gSecondPostTimerEvent = nullptr;
}
