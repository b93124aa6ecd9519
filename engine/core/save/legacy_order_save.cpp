#include "engine/core/save/legacy_order_save.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/boot/legacy_order.h"
#include "engine/core/boot/option_variables.h"
#include "engine/core/order_markers.h"
#include "engine/core/util/variables.h"
#include "engine/core/variable_cache.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/services.h"

namespace {

constexpr UINT32 kAbsentOrderAttributes = kStoredOrderAttributes;

// The device paths of the disabled devices, one after the other.
class DisabledDeviceList {
 public:
  void Add(UINT16 bbsIndex) {
    const EFI_DEVICE_PATH_PROTOCOL *path = BbsPath(bbsIndex);
    if (path == nullptr) return;
    const UINTN size = GetDevicePathSize(path);
    auto *grown = static_cast<UINT8 *>(AllocatePool(size_ + size));
    if (grown == nullptr) return;
    if (size_ != 0) CopyMem(grown, bytes_.get(), size_);
    CopyMem(grown + size_, path, size);
    bytes_.reset(grown);
    size_ += size;
  }
  EFI_STATUS Write() const {
    return gRT->SetVariable(const_cast<CHAR16 *>(kDisabledDevicesName),
                            const_cast<EFI_GUID *>(&gBootManagerVariableGuid), kDisabledDevicesAttributes, size_,
                            bytes_.get());
  }

 private:
  EFI_DEVICE_PATH_PROTOCOL *BbsPath(UINT16 bbsIndex) {
    if (!tableRead_) ReadTable();
    if (table_ == nullptr || bbsIndex >= tableCount_) return nullptr;
    const BBS_TABLE &entry = table_[bbsIndex];
    const auto handle = reinterpret_cast<EFI_HANDLE>(UINTN{entry.IBV1} | UINTN{entry.IBV2} << 32);
    EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
    if (handle == nullptr ||
        EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path))))
      return nullptr;
    return path;
  }
  void ReadTable() {
    tableRead_ = true;
    EFI_LEGACY_BIOS_PROTOCOL *legacy = LocateLegacyBios();
    UINT16 hddCount = 0;
    void *hddInfo = nullptr;
    if (legacy == nullptr || EFI_ERROR(legacy->GetBbsInfo(legacy, &hddCount, &hddInfo, &tableCount_, &table_)))
      table_ = nullptr;
  }

  PoolPtr<UINT8> bytes_;
  UINTN size_ = 0;
  bool tableRead_ = false;
  BBS_TABLE *table_ = nullptr;
  UINT16 tableCount_ = 0;
};

bool GroupLists(std::span<const UINT8> order, const LegacyOrderGroup &group, UINT16 bbsIndex) {
  for (UINTN i = 0; i < group.Count; ++i)
    if (group.Entry(order, i) == bbsIndex) return true;
  return false;
}

void PutU16(UINT8 *at, UINT16 value) { CopyMem(at, &value, sizeof(value)); }

// Gives the device the stored group's first marker entry.
void StoreDisabledDevice(UINT8 *stored, const LegacyOrderGroup &group, UINTN place, UINT16 bbsIndex) {
  for (UINTN i = 0; i < group.Count; ++i) {
    UINT8 *entry = stored + place + kLegacyGroupHeaderSize + i * sizeof(UINT16);
    const UINT16 value = static_cast<UINT16>(entry[0] | entry[1] << 8);
    if (value != gDisabledBootMarker) continue;
    PutU16(entry, static_cast<UINT16>(kLegacyEntryDisabled | (bbsIndex & kLegacyIndexMask)));
    return;
  }
}

bool StoredDiffers(std::span<const UINT8> newOrder, UINT32 *attributes) {
  UINTN size = 0;
  *attributes = 0;
  PoolPtr<UINT8> stored(
      static_cast<UINT8 *>(ReadVariableAlloc(u"LegacyDevOrder", &gLegacyDevOrderGuid, attributes, &size)));
  if (!stored) {
    *attributes = kAbsentOrderAttributes;
    return true;
  }
  return size != newOrder.size() || CompareMem(stored.get(), newOrder.data(), size) != 0;
}

}  // namespace

EFI_STATUS SaveLegacyDevOrder(bool *orderChanged) {
  *orderChanged = false;
  const OrderView bootOrder = ReadOrderVariable(u"BootOrder");
  VariableCacheEntry *entry = gVariableCache.Entry(setup_index::kLegacyDevOrder);
  if (bootOrder.Count() == 0 || entry == nullptr || entry->Buffer == nullptr || entry->Size == 0) return EFI_SUCCESS;
  const auto size = static_cast<UINTN>(entry->Size);
  const std::span<const UINT8> cached(entry->Buffer, size);
  PoolPtr<UINT8> stored(static_cast<UINT8 *>(AllocateZeroPool(size)));
  PoolPtr<UINT8> fresh(static_cast<UINT8 *>(AllocateZeroPool(size)));
  if (!stored || !fresh) return EFI_OUT_OF_RESOURCES;

  DisabledDeviceList disabled;
  UINTN place = 0;
  for (UINTN i = 0; i < bootOrder.Count(); ++i) {
    BootOption *option = FindBootOption(bootOrder.At(i));
    if (option == nullptr) break;
    if (!option->IsLegacyGroup()) continue;
    const std::optional<LegacyOrderGroup> group = LegacyGroupAt(cached, option->GroupOffset);
    if (!group) break;
    const UINTN bytes = kLegacyGroupHeaderSize + group->Count * sizeof(UINT16);
    if (place + bytes > size) break;
    CopyMem(stored.get() + place, cached.data() + group->Offset, bytes);
    CopyMem(fresh.get() + place, cached.data() + group->Offset, bytes);
    for (UINTN d = 0; d < option->DeviceCount; ++d) {
      const UINT16 bbsIndex = option->Devices[d].BbsIndex;
      if (GroupLists(cached, *group, bbsIndex)) continue;
      StoreDisabledDevice(stored.get(), *group, place, bbsIndex);
      disabled.Add(bbsIndex);
    }
    option->GroupOffset = static_cast<UINT16>(place);
    place += bytes;
  }

  FreePool(entry->Buffer);
  entry->Buffer = fresh.release();

  UINT32 attributes = 0;
  *orderChanged = StoredDiffers({stored.get(), size}, &attributes);
  EFI_STATUS status = gRT->SetVariable(const_cast<CHAR16 *>(u"LegacyDevOrder"),
                                       const_cast<EFI_GUID *>(&gLegacyDevOrderGuid), attributes, size, stored.get());
  const EFI_STATUS listStatus = disabled.Write();
  // Deleting an absent list is no failure.
  if (!EFI_ERROR(status) && EFI_ERROR(listStatus) && listStatus != EFI_NOT_FOUND) status = listStatus;
  return status;
}
