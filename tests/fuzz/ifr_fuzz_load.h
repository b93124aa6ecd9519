// The steps around a load that the forms fuzz entries share: publishing a
// package list, and giving back all a load made, caches included.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"

namespace ifr_fuzz {

inline EFI_HII_HANDLE Publish(const std::vector<uint8_t> &list) {
  EFI_HII_HANDLE handle = nullptr;
  gHiiDatabase->NewPackageList(gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()),
                               nullptr, &handle);
  return handle;
}

// The forms' tables, and the caches and snapshot that reading them made.
inline void FreeLoadedForms() {
  FreeHiiFormData();
  for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
  FreeNvramSnapshot();
}

}  // namespace ifr_fuzz
