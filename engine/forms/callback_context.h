// Which formset and variable the driver being called back is working on,
// so that the engine's own browser calls made from inside that driver see
// the right variable.
#pragma once

#include "platform/uefi/types.h"

struct FormCallbackContext {
  EFI_HII_HANDLE Handle = nullptr;
  UINT32 VariableIndex = 0;
};

// Set while a driver's configuration or callback function runs.
extern bool gInFormCallback;

// The context of the innermost call, or NULL when none is running.
const FormCallbackContext *CurrentCallbackContext();
// Returns false (and pushes nothing) when the nesting is too deep.
bool PushCallbackContext(EFI_HII_HANDLE handle, UINT32 variableIndex);
void PopCallbackContext();

// Sets gInFormCallback for the scope and restores the previous value.
class InFormCallbackScope {
 public:
  InFormCallbackScope() : previous_(gInFormCallback) { gInFormCallback = true; }
  ~InFormCallbackScope() { gInFormCallback = previous_; }
  InFormCallbackScope(const InFormCallbackScope &) = delete;
  InFormCallbackScope &operator=(const InFormCallbackScope &) = delete;

 private:
  bool previous_ = false;
};
