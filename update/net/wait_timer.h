// A bounded wait: a one-shot timer whose notify function marks it expired.
// Each wait owns a fresh timer, so an expiry can never leak into the next
// wait.
#pragma once

#include "platform/uefi/types.h"

class WaitTimer {
 public:
  WaitTimer() = default;
  WaitTimer(const WaitTimer &) = delete;
  WaitTimer &operator=(const WaitTimer &) = delete;
  ~WaitTimer();

  // Arms the timer for the given time in 100 ns units.
  EFI_STATUS Start(UINT64 hundredNanoseconds);
  bool Expired() const { return expired_; }

 private:
  static void EFIAPI OnExpiry(EFI_EVENT event, void *context);

  EFI_EVENT event_ = nullptr;
  volatile bool expired_ = false;
};
