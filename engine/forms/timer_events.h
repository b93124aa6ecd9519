// Timer events as the engine's boxes and refreshes use them, and a close
// that tolerates events that were never made.
#pragma once

#include "platform/uefi/system_table.h"

// A timer event, notifying at tpl when notify is given, armed with
// trigger (100 ns units). When arming fails the event is closed again.
EFI_STATUS CreateTimerEvent(EFI_EVENT *event, EFI_EVENT_NOTIFY notify, void *context, EFI_TIMER_DELAY type,
                            UINT64 trigger, EFI_TPL tpl);

// Closes *event when there is one and clears it.
void CloseEventSafe(EFI_EVENT *event);
