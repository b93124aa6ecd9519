#include "engine/core/hook_defaults/update_count.h"

#include "engine/core/hook_defaults/platform_variables.h"
#include "platform/services.h"

void IncrementUpdateCount() {
  UINT32 count = 0;
  UINTN size = sizeof(count);
  if (EFI_ERROR(gRT->GetVariable(kUpdateCountVariableName, &kUpdateCountVariableGuid, nullptr, &size, &count)) ||
      size != sizeof(count))
    count = 0;
  ++count;
  gRT->SetVariable(kUpdateCountVariableName, &kUpdateCountVariableGuid, kVariableNonVolatile, sizeof(count), &count);
}
