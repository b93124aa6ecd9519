// The standard and manufacturing defaults of every setup variable: the
// value in storage, overlaid by the platform's defaults stores, and the
// default boot and driver orders.
#pragma once

#include "engine/core/defaults/nvar_store.h"
#include "engine/core/variable_cache.h"

// Vendor GUID of the "StdDefaults" and "MfgDefaults" stores.
inline constexpr EFI_GUID kDefaultsStoreGuid = {
    0x4599D26F, 0x1A11, 0x49B8, {0xB9, 0x1F, 0x85, 0x87, 0x45, 0xCF, 0xF8, 0x24}};
inline constexpr CHAR16 kStdDefaultsName[] = u"StdDefaults";
inline constexpr CHAR16 kMfgDefaultsName[] = u"MfgDefaults";

// Builds both default caches and the default orders, then raises
// HookAfterLoadDefaultsTables.
EFI_STATUS LoadDefaultsTables();
// Allocates and fills both default caches from storage and the stores.
EFI_STATUS LoadNvarDefaults();
// Overlays one cache entry with the store's value of variable index.
void CopyNvarDefault(UINT32 index, const NvarStoreInfo &store, VariableCacheEntry &entry);
