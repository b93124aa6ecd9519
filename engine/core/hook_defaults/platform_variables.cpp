#include "engine/core/hook_defaults/platform_variables.h"

#include "engine/core/util/variables.h"
#include "platform/pool.h"

std::optional<UINT8> ReadSetupByte(UINTN offset) {
  UINTN size = 0;
  PoolPtr<UINT8> setup(
      static_cast<UINT8 *>(ReadVariableAlloc(kSetupVariableName, &kSetupVariableGuid, nullptr, &size)));
  if (!setup || offset >= size) return std::nullopt;
  return setup[offset];
}
