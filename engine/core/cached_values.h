// Reading and writing the bytes of one setup variable in a cache, and the
// conversions between a question's value and the stored form of the few
// variables where the two differ (the platform language).
#pragma once

#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"

// Reads or writes size bytes at offset of the variable in cache. Writing
// past the end grows the entry (zero-filled); reading past it gives zeros.
EFI_STATUS ReadWriteCachedValue(bool write, VariableCache &cache, UINT32 index, UINT32 offset, UINT64 size,
                                void *buffer);

// From the current cache, or the standard defaults when useDefaults is set
// or there is no current cache. Variable 1 reads as a language index, at
// the width asked for (one byte or two), and is written the same way.
EFI_STATUS GetVariableValue(UINT32 index, UINT32 offset, UINT64 size, void *buffer, BOOLEAN useDefaults);
// Into the current cache, converted to the stored form. The platform
// language also goes to storage at once; change-tracked variables raise
// HookValueChanged and set gValuesChanged.
EFI_STATUS SetVariableValue(UINT32 index, UINT32 offset, UINT64 size, const void *value);
// The same conversion and cache write, with no storage write, no hook and
// no change mark.
EFI_STATUS SetVariableValueQuiet(UINT32 index, UINT32 offset, UINT64 size, const void *value);

// A pool copy of the current entry; *size 0 (or beyond the entry) asks for
// all of it. NULL when there is no such entry.
UINT8 *CopyCachedVariable(UINT32 index, UINT64 *size);
// The cached copy when there is one, else the variable from storage.
UINT8 *ReadVariableCachedOrNvram(UINT32 index, UINT64 *size);

// The variable that records that defaults were loaded, and its index.
inline constexpr UINT32 kDefaultsLoadedSpecialId = 0xF017;
VariableInfo *FindVariableById(UINT32 *index);
