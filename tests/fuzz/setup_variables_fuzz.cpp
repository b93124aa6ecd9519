// Fuzz entry for the setup variables as the engine takes them from storage
// on entry: the input stores variables of the built table, of any size,
// and defaults stores (setup_variables.h); the variable cache is built from
// them, the defaults tables loaded over the stores, and the user defaults
// restored from their own variable. A read outside a stored variable or a
// cache entry is the address sanitizer's to catch; a cache entry that is
// not as big as it claims, or a pool block kept once every cache is freed,
// stops the run here.
#include <cstddef>
#include <cstdint>

#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/defaults/user_defaults.h"
#include "engine/core/variable_cache.h"
#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/setup_variables.h"

namespace {

sim::Machine &SetupMachine() {
  sim::Machine &machine = fuzz::Machine();
  static const bool loaded = setup_fuzz::LoadBuiltSetupData(FOYER_SETUP_DATA_BIN);
  fuzz::Require(loaded);
  return machine;
}

void TouchCache(const VariableCache &cache) {
  for (UINT32 i = 0; i < cache.Count; ++i) {
    const VariableCacheEntry &entry = cache.Entries[i];
    if (entry.Buffer != nullptr) fuzz::Touch(entry.Buffer, entry.Size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = SetupMachine();
  const std::vector<sim::StoredVariable> variables = machine.GetStore()->Variables;
  const size_t blocksBefore = machine.LivePoolBlocks();
  setup_fuzz::StoreRecords(data, size);
  if (InitVariableCache(gVariableCache, nullptr) == EFI_SUCCESS) {
    TouchCache(gVariableCache);
    if (LoadDefaultsTables() == EFI_SUCCESS) {
      TouchCache(gStdDefaultsCache);
      TouchCache(gMfgDefaultsCache);
    }
    RestoreUserDefaults();
    TouchCache(gVariableCache);
  }
  for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
  FreeNvramSnapshot();
  FreePoolAndNull(gSavedLanguageValue);
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  machine.GetStore()->Variables = variables;
  return 0;
}
