#include "engine/core/defaults/user_defaults.h"

#include "engine/core/hook_table.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/password_keeper.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

constexpr UINT64 kMaxRecordedSize = 0xFFFF;
constexpr UINTN kNameBytes = sizeof(UserDefaultsRecordHeader::Name);

// The variable itself, and the orders and counts that the option lists own.
bool IsRecorded(UINT32 index) {
  constexpr UINT32 kNotRecorded[] = {setup_index::kUserDefaults,    4,
                                     setup_index::kBootOrder,       setup_index::kLegacyDevOrder,
                                     setup_index::kBootOptionCount, setup_index::kBootableEntryCount};
  for (UINT32 excluded : kNotRecorded)
    if (index == excluded) return false;
  return true;
}

UINT64 CachedSize(UINT32 index) {
  const VariableCacheEntry *entry = gVariableCache.Entry(index);
  return entry != nullptr && entry->Buffer != nullptr ? entry->Size : 0;
}

bool SameVariable(const VariableInfo &info, const EFI_GUID &guid, std::span<const UINT8> name) {
  return info.VendorGuid == guid && CompareMem(info.Name, name.data(), kNameBytes) == 0;
}

// Where a recorded value goes back to: its own index while that still
// names the same variable of the same size, else the first variable of
// that name, GUID and size whose cached value has that size.
const VariableCacheEntry *RestoreTarget(UINT32 index, UINT16 size, const EFI_GUID &guid, std::span<const UINT8> name) {
  const VariableInfo *own = SetupVariableInfo(index);
  if (own != nullptr && CachedSize(index) == size && SameVariable(*own, guid, name)) return gVariableCache.Entry(index);
  for (UINT32 other = 0; other < SetupVariableCount(); ++other) {
    const VariableInfo *info = SetupVariableInfo(other);
    if (info != nullptr && info->Size == size && SameVariable(*info, guid, name) && CachedSize(other) == size)
      return gVariableCache.Entry(other);
  }
  return nullptr;
}

}  // namespace

void SaveUserDefaults() {
  VariableCacheEntry *own = gVariableCache.Entry(setup_index::kUserDefaults);
  if (own == nullptr) return;
  FreePoolAndNull(own->Buffer);
  own->Size = 0;

  const UINT32 count = gVariableCache.Count < SetupVariableCount() ? gVariableCache.Count : SetupVariableCount();
  UINT64 size = sizeof(UINT32);
  UINT32 records = 0;
  for (UINT32 index = 0; index < count; ++index) {
    if (!IsRecorded(index) || CachedSize(index) > kMaxRecordedSize) continue;
    size += sizeof(UserDefaultsRecordHeader) + CachedSize(index);
    ++records;
  }
  auto *blob = static_cast<UINT8 *>(AllocateZeroPool(size));
  if (blob == nullptr) return;
  CopyMem(blob, &records, sizeof(records));
  UINT8 *at = blob + sizeof(records);
  for (UINT32 index = 0; index < count; ++index) {
    const UINT64 valueSize = CachedSize(index);
    if (!IsRecorded(index) || valueSize > kMaxRecordedSize) continue;
    const VariableInfo *info = SetupVariableInfo(index);
    UserDefaultsRecordHeader header{index, static_cast<UINT16>(valueSize), info->VendorGuid, {}};
    CopyMem(header.Name, info->Name, kNameBytes);
    CopyMem(at, &header, sizeof(header));
    at += sizeof(header);
    if (valueSize != 0) CopyMem(at, gVariableCache.Entries[index].Buffer, valueSize);
    at += valueSize;
  }
  own->Buffer = blob;
  own->Size = size;
  WriteVariableByIndex(setup_index::kUserDefaults, blob, size);
}

void RestoreUserDefaults() {
  const VariableCacheEntry *own = gVariableCache.Entry(setup_index::kUserDefaults);
  if (own == nullptr || own->Size == 0 || own->Buffer == nullptr) return;
  // A copy: restoring may replace the user defaults' own entry.
  PoolPtr<UINT8> blob(static_cast<UINT8 *>(AllocateCopyPool(own->Size, own->Buffer)));
  if (!blob) return;
  // A restore never brings back a password that was changed since.
  PasswordKeeper passwords;
  ByteReader reader(blob.get(), own->Size);
  const UINT32 records = reader.U32();
  for (UINT32 record = 0; record < records && reader.Ok() && reader.Remaining() != 0; ++record) {
    const UINT32 index = reader.U32();
    const UINT16 size = reader.U16();
    const EFI_GUID guid = reader.Guid();
    const std::span<const UINT8> name = reader.Take(kNameBytes);
    const std::span<const UINT8> value = reader.Take(size);
    if (!reader.Ok()) break;  // a cut record ends the list
    const VariableCacheEntry *target = RestoreTarget(index, size, guid, name);
    if (target != nullptr && size != 0 && target != own) CopyMem(target->Buffer, value.data(), size);
  }
  HookAfterRestoreUserDefaults();
  gResetRequested = 1;
}
