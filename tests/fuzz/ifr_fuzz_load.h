// The steps around a load that the forms fuzz entries share: publishing the
// fuzzed package beside the intact one, and giving back all a load made,
// caches included.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/ifr_fuzz_packages.h"

namespace ifr_fuzz {

inline EFI_HII_HANDLE Publish(const std::vector<uint8_t> &list) {
  EFI_HII_HANDLE handle = nullptr;
  gHiiDatabase->NewPackageList(gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()),
                               nullptr, &handle);
  return handle;
}

// The handles of the intact and the fuzzed package lists (none when the
// database refused it), and the pool's live blocks before the fuzzed one.
struct Published {
  EFI_HII_HANDLE Intact = nullptr;
  EFI_HII_HANDLE Fuzzed = nullptr;
  size_t BlocksBefore = 0;
};

inline Published PublishBesideIntact(const uint8_t *data, size_t size) {
  fuzz::Require(LocateHiiProtocols() == EFI_SUCCESS);
  static const std::vector<uint8_t> intact = IntactList();
  Published published;
  published.Intact = Publish(intact);
  fuzz::Require(published.Intact != nullptr);
  published.BlocksBefore = fuzz::Machine().LivePoolBlocks();
  published.Fuzzed = Publish(WrapOpcodes(data, size));
  return published;
}

// The forms' tables, and the caches and snapshot that reading them made.
inline void FreeLoadedForms() {
  FreeHiiFormData();
  for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
  FreeNvramSnapshot();
}

}  // namespace ifr_fuzz
