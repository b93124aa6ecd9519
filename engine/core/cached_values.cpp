#include "engine/core/cached_values.h"

#include <utility>

#include "engine/core/boot/legacy_order_edit.h"
#include "engine/core/boot/priority_order_move.h"
#include "engine/core/hook_table.h"
#include "engine/core/language_table.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

// Whether a change of the variable marks the setup's values as changed; a
// control without storage changes nothing.
bool IsChangeTracked(UINT32 index) {
  if (index == kNoVariable) return false;
  struct Range {
    UINT32 First;
    UINT32 Last;
  };
  constexpr Range kUntracked[] = {{4, 4}, {9, 15}, {17, 20}, {22, 22}, {24, 30}};
  for (const Range &range : kUntracked)
    if (index >= range.First && index <= range.Last) return false;
  return true;
}

// A value in the form the cache and storage hold it.
struct StoredForm {
  PoolPtr<UINT8> Converted;  // NULL: the caller's value as it is
  UINT32 Offset = 0;
  UINT64 Size = 0;
};

EFI_STATUS ConvertToStoredForm(UINT32 index, UINT32 offset, UINT64 size, const void *value, StoredForm *form) {
  form->Offset = offset;
  form->Size = size;
  if (index == setup_index::kLegacyDevOrder) {
    // A device moved within the current group rewrites the whole order;
    // without a group the value is written as given.
    UINT16 device = 0;
    if (size != sizeof(device)) return EFI_SUCCESS;
    CopyMem(&device, value, sizeof(device));
    UINT32 storedOffset = offset;
    UINT64 storedSize = 0;
    PoolPtr<UINT8> stored;
    if (EFI_ERROR(ConvertLegacyOrderValue(device, &storedOffset, &storedSize, &stored))) return EFI_SUCCESS;
    form->Converted = std::move(stored);
    form->Offset = storedOffset;
    form->Size = storedSize;
    return EFI_SUCCESS;
  }
  if (index == setup_index::kBootOrder || index == setup_index::kDriverOrder) {
    // A priority question's position: the whole order is rewritten.
    UINT16 number = 0;
    if (size != sizeof(number)) return EFI_SUCCESS;
    CopyMem(&number, value, sizeof(number));
    PoolPtr<UINT8> order;
    UINT64 orderSize = 0;
    const EFI_STATUS moved = index == setup_index::kBootOrder
                                 ? MoveBootOrderEntry(number, offset, &order, &orderSize)
                                 : MoveDriverOrderEntry(number, offset, &order, &orderSize);
    if (EFI_ERROR(moved)) return EFI_SUCCESS;
    form->Converted = std::move(order);
    form->Offset = 0;
    form->Size = orderSize;
    return EFI_SUCCESS;
  }
  if (index != setup_index::kPlatformLanguage) return EFI_SUCCESS;
  // The index comes at the question's width: a one-byte question gives
  // the low byte.
  if (size == 0) return EFI_INVALID_PARAMETER;
  UINT16 language = 0;
  CopyMem(&language, value, size < sizeof(language) ? size : sizeof(language));
  if (gLanguages == nullptr || language >= gLanguageCount || gLanguages[language].Code == nullptr)
    return EFI_INVALID_PARAMETER;
  const CHAR8 *code = gLanguages[language].Code;
  const UINTN codeSize = AsciiStrLen(code) + 1;
  form->Converted.reset(static_cast<UINT8 *>(AllocateCopyPool(codeSize, code)));
  if (!form->Converted) return EFI_OUT_OF_RESOURCES;
  form->Size = codeSize;
  return EFI_SUCCESS;
}

// The language table index whose code the cached language value holds.
bool CachedLanguageIndex(UINT16 *language) {
  const VariableCacheEntry *entry = gVariableCache.Entry(setup_index::kPlatformLanguage);
  if (entry == nullptr || entry->Buffer == nullptr || entry->Size == 0 || gLanguages == nullptr) return false;
  UINTN length = 0;
  while (length < entry->Size && entry->Buffer[length] != 0) ++length;
  for (UINTN i = 0; i < gLanguageCount; ++i) {
    const CHAR8 *code = gLanguages[i].Code;
    if (code == nullptr || AsciiStrLen(code) != length) continue;
    if (CompareMem(code, entry->Buffer, length) == 0) {
      *language = static_cast<UINT16>(i);
      return true;
    }
  }
  return false;
}

EFI_STATUS WriteConverted(UINT32 index, UINT32 offset, UINT64 size, const void *value, StoredForm *form) {
  const EFI_STATUS status = ConvertToStoredForm(index, offset, size, value, form);
  if (EFI_ERROR(status)) return status;
  const void *stored = form->Converted ? form->Converted.get() : value;
  return ReadWriteCachedValue(true, gVariableCache, index, form->Offset, form->Size, const_cast<void *>(stored));
}

}  // namespace

EFI_STATUS ReadWriteCachedValue(bool write, VariableCache &cache, UINT32 index, UINT32 offset, UINT64 size,
                                void *buffer) {
  VariableCacheEntry *entry = cache.Entry(index);
  if (entry == nullptr || index >= SetupVariableCount() || buffer == nullptr || size == 0) return EFI_INVALID_PARAMETER;
  const UINT64 end = UINT64{offset} + size;

  if (write && entry->Size == 0) {
    auto *created = static_cast<UINT8 *>(AllocateZeroPool(end));
    if (created == nullptr) return EFI_INVALID_PARAMETER;
    FreePool(entry->Buffer);
    entry->Buffer = created;
    entry->Size = end;
  }
  if (entry->Size == 0) {
    UINT64 loaded = 0;
    UINT8 *value = ReadVariableByIndex(index, &loaded);
    if (value == nullptr || loaded == 0) {
      FreePool(value);
      return EFI_INVALID_PARAMETER;
    }
    FreePool(entry->Buffer);
    entry->Buffer = value;
    entry->Size = loaded;
  }

  if (write) {
    if (entry->Size < end) {
      void *grown = ReallocatePoolCopy(entry->Buffer, entry->Size, end);
      if (grown == nullptr) return EFI_INVALID_PARAMETER;
      entry->Buffer = static_cast<UINT8 *>(grown);
      entry->Size = end;
    }
    CopyMem(entry->Buffer + offset, buffer, size);
    return EFI_SUCCESS;
  }

  SetMem(buffer, size, 0);
  if (offset < entry->Size) {
    const UINT64 available = entry->Size - offset;
    CopyMem(buffer, entry->Buffer + offset, available < size ? available : size);
  }
  return EFI_SUCCESS;
}

EFI_STATUS GetVariableValue(UINT32 index, UINT32 offset, UINT64 size, void *buffer, BOOLEAN useDefaults) {
  VariableCache &cache = useDefaults || !gVariableCache.Exists() ? gStdDefaultsCache : gVariableCache;
  const EFI_STATUS status = ReadWriteCachedValue(false, cache, index, offset, size, buffer);
  if (EFI_ERROR(status) || index != setup_index::kPlatformLanguage) return status;
  UINT16 language = 0;
  if (CachedLanguageIndex(&language)) {
    SetMem(buffer, size, 0);
    CopyMem(buffer, &language, size < sizeof(language) ? size : sizeof(language));
  }
  return status;
}

EFI_STATUS SetVariableValue(UINT32 index, UINT32 offset, UINT64 size, const void *value) {
  StoredForm form;
  EFI_STATUS status = WriteConverted(index, offset, size, value, &form);
  // A rejected value changed nothing, so nothing is reported as changed.
  if (status == EFI_INVALID_PARAMETER && index == setup_index::kPlatformLanguage) return status;
  if (!EFI_ERROR(status) && index == setup_index::kPlatformLanguage)
    status = WriteVariableByIndex(index, form.Converted.get(), form.Size);
  if (IsChangeTracked(index)) {
    HookValueChanged();
    gValuesChanged = 1;
  }
  return status;
}

EFI_STATUS SetVariableValueQuiet(UINT32 index, UINT32 offset, UINT64 size, const void *value) {
  StoredForm form;
  return WriteConverted(index, offset, size, value, &form);
}

UINT8 *CopyCachedVariable(UINT32 index, UINT64 *size) {
  const VariableCacheEntry *entry = gVariableCache.Entry(index);
  if (entry == nullptr || size == nullptr || index >= SetupVariableCount()) return nullptr;
  if (*size == 0 || *size > entry->Size) *size = entry->Size;
  if (*size == 0) return nullptr;
  auto *copy = static_cast<UINT8 *>(AllocateZeroPool(*size));
  if (copy == nullptr) {
    *size = 0;
    return nullptr;
  }
  if (entry->Buffer == nullptr)
    *size = 0;
  else
    CopyMem(copy, entry->Buffer, *size);
  return copy;
}

UINT8 *ReadVariableCachedOrNvram(UINT32 index, UINT64 *size) {
  if (index < SetupVariableCount()) {
    UINT64 wanted = *size;
    UINT8 *copy = CopyCachedVariable(index, &wanted);
    if (copy != nullptr) {
      *size = wanted;
      return copy;
    }
  }
  return ReadVariableByIndex(index, size);
}

VariableInfo *FindVariableById(UINT32 *index) {
  for (UINT32 i = 0; i < SetupVariableCount(); ++i) {
    VariableInfo *info = SetupVariableInfo(i);
    if (info != nullptr && info->VarStoreId == kDefaultsLoadedSpecialId) {
      if (index != nullptr) *index = i;
      return info;
    }
  }
  return nullptr;
}
