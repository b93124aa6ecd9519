// The engine's Form Browser 2 protocol and the take-over of any instance
// another driver installed before it.
#pragma once

#include "platform/uefi/protocols/hii.h"

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2;

// What TakeOverFormBrowser2 removed, so that a failed start can put it back.
struct RemovedInterface {
  EFI_HANDLE Handle = nullptr;
  void *Interface = nullptr;
};

// Uninstalls the Form Browser 2 interface from the first handle that
// carries one. Any failure leaves things as they are.
void TakeOverFormBrowser2(EFI_HANDLE imageHandle, RemovedInterface *removed = nullptr);
void RestoreFormBrowser2(RemovedInterface &removed);
