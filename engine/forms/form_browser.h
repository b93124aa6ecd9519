// The engine's Form Browser 2 protocol (other drivers' forms shown by the
// graphical setup, and their callbacks' access to the browser's copy of
// their stores) and the take-over of any instance another driver
// installed before it.
#pragma once

#include "platform/uefi/protocols/hii.h"

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2;

// The texts of the box that refuses a SendForm made while the setup runs.
inline constexpr const CHAR16 *kSendFormRefusedTitle = u"SendForm Unsupported";
inline constexpr const CHAR16 *kSendFormRefusedText = u"SendForm Not suppored Nestedly or from Valid Setup Context!";

// What TakeOverFormBrowser2 removed, so that a failed start can put it back.
// Handle is NULL when the handle went away with the interface; the restore
// then installs it on a new one.
struct RemovedInterface {
  EFI_HANDLE Handle = nullptr;
  void *Interface = nullptr;
};

// Uninstalls the Form Browser 2 interface from the first handle that
// carries one. Any failure leaves things as they are.
void TakeOverFormBrowser2(EFI_HANDLE imageHandle, RemovedInterface *removed = nullptr);
void RestoreFormBrowser2(RemovedInterface &removed);
