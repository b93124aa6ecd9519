#include "engine/forms/timer_events.h"

#include "platform/services.h"

EFI_STATUS CreateTimerEvent(EFI_EVENT *event, EFI_EVENT_NOTIFY notify, void *context, EFI_TIMER_DELAY type,
                            UINT64 trigger, EFI_TPL tpl) {
  if (event == nullptr) return EFI_INVALID_PARAMETER;
  const UINT32 eventType = notify != nullptr ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER;
  EFI_STATUS status = gBS->CreateEvent(eventType, tpl, notify, context, event);
  if (EFI_ERROR(status)) {
    *event = nullptr;
    return status;
  }
  status = gBS->SetTimer(*event, type, trigger);
  if (EFI_ERROR(status)) CloseEventSafe(event);
  return status;
}

void CloseEventSafe(EFI_EVENT *event) {
  if (event == nullptr || *event == nullptr) return;
  gBS->CloseEvent(*event);
  *event = nullptr;
}
