#include "engine/core/engine_setup_variable.h"

#include "engine/core/util/variables.h"
#include "platform/memory.h"
#include "platform/pool.h"

std::optional<EngineSetupVariable> ReadEngineSetupVariable() {
  UINTN size = 0;
  PoolPtr<UINT8> bytes(
      static_cast<UINT8 *>(ReadVariableAlloc(kEngineSetupVariableName, &kEngineSetupVariableGuid, nullptr, &size)));
  // A save before the engine first completed the variable writes it as far
  // as the forms reach, both passwords but no quiet-boot byte: its
  // passwords still hold.
  if (!bytes || size < kQuietBootOffset || size > kEngineSetupVariableSize) return std::nullopt;
  EngineSetupVariable variable{};
  CopyMem(&variable, bytes.get(), size);
  SetMem(bytes.get(), size, 0);
  return variable;
}
