// A one-shot timer for the network waits.
#include "update/net/wait_timer.h"

#include "platform/services.h"

WaitTimer::~WaitTimer() {
  if (event_ == nullptr) return;
  gBS->SetTimer(event_, TimerCancel, 0);
  gBS->CloseEvent(event_);
}

EFI_STATUS WaitTimer::Start(UINT64 hundredNanoseconds) {
  expired_ = false;
  if (event_ == nullptr) {
    const EFI_STATUS status = gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnExpiry, this, &event_);
    if (EFI_ERROR(status)) {
      event_ = nullptr;
      return status;
    }
  }
  return gBS->SetTimer(event_, TimerRelative, hundredNanoseconds);
}

void EFIAPI WaitTimer::OnExpiry(EFI_EVENT, void *context) { static_cast<WaitTimer *>(context)->expired_ = true; }
