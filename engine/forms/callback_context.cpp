#include "engine/forms/callback_context.h"

bool gInFormCallback = false;

namespace {

// Drivers call back into the browser, which may call a driver again; a few
// levels are all that real formsets reach.
constexpr UINTN kContextDepth = 8;

FormCallbackContext gContexts[kContextDepth];
UINTN gDepth = 0;

}  // namespace

const FormCallbackContext *CurrentCallbackContext() { return gDepth == 0 ? nullptr : &gContexts[gDepth - 1]; }

bool PushCallbackContext(EFI_HII_HANDLE handle, UINT32 variableIndex) {
  if (gDepth == kContextDepth) return false;
  gContexts[gDepth++] = {handle, variableIndex};
  return true;
}

void PopCallbackContext() {
  if (gDepth != 0) --gDepth;
}
