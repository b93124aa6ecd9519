#include "engine/core/defaults/default_legacy_order.h"

#include <span>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/boot/legacy_order.h"
#include "engine/core/boot/option_variables.h"
#include "engine/core/util/named_event.h"
#include "engine/core/util/variables.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

constexpr UINT32 kBbsTypeHardDisk = 2;
constexpr UINT8 kMessagingUsb = 5;
constexpr UINT8 kMessagingUsbClass = 15;
constexpr UINT8 kMessagingUsbWwid = 16;

struct BbsTable {
  BBS_TABLE *Entries = nullptr;
  UINT16 Count = 0;
};

BbsTable ReadBbsTable() {
  BbsTable table;
  EFI_LEGACY_BIOS_PROTOCOL *legacy = LocateLegacyBios();
  UINT16 hddCount = 0;
  void *hddInfo = nullptr;
  if (legacy == nullptr || EFI_ERROR(legacy->GetBbsInfo(legacy, &hddCount, &hddInfo, &table.Count, &table.Entries)) ||
      table.Entries == nullptr)
    return {};
  return table;
}

PoolPtr<UINT8> ReadStoredOrder(UINTN *size) {
  UINT32 attributes = 0;
  *size = 0;
  PoolPtr<UINT8> order(
      static_cast<UINT8 *>(ReadVariableAlloc(u"LegacyDevOrder", &gLegacyDevOrderGuid, &attributes, size)));
  if (!order) *size = 0;
  return order;
}

// Whether the BBS device's handle carries a path through USB.
bool IsUsbDevice(const BbsTable &bbs, UINT16 entry) {
  const UINT16 index = entry & kLegacyIndexMask;
  if (index >= bbs.Count) return false;
  const auto handle =
      reinterpret_cast<EFI_HANDLE>(UINTN{bbs.Entries[index].IBV1} | UINTN{bbs.Entries[index].IBV2} << 32);
  EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
  if (handle == nullptr ||
      EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path))) ||
      path == nullptr)
    return false;
  for (const EFI_DEVICE_PATH_PROTOCOL *node = path; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) {
    if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return false;
    if (node->Type == MESSAGING_DEVICE_PATH &&
        (node->SubType == kMessagingUsb || node->SubType == kMessagingUsbClass || node->SubType == kMessagingUsbWwid))
      return true;
  }
  return false;
}

UINTN GroupBytes(const LegacyOrderGroup &group) { return group.NextOffset - group.Offset; }

}  // namespace

UINT8 *ReorderDefaultLegacyDevOrder(const UINT8 *defaultOrder, UINTN size) {
  if (defaultOrder == nullptr || size == 0) return nullptr;
  const BbsTable bbs = ReadBbsTable();
  if (bbs.Entries == nullptr) return nullptr;
  UINTN storedSize = 0;
  PoolPtr<UINT8> stored = ReadStoredOrder(&storedSize);
  if (!stored || storedSize != size) return nullptr;
  const std::span<const UINT8> storedBytes(stored.get(), storedSize);
  const std::span<const UINT8> defaults(defaultOrder, size);

  PoolPtr<UINT8> result(static_cast<UINT8 *>(AllocateZeroPool(size)));
  if (!result) return nullptr;
  UINTN filled = 0;
  for (UINTN offset = 0; offset < storedSize;) {
    const std::optional<LegacyOrderGroup> group = LegacyGroupAt(storedBytes, offset);
    if (!group) break;
    offset = group->NextOffset;
    for (UINTN d = 0; d < size;) {
      const std::optional<LegacyOrderGroup> candidate = LegacyGroupAt(defaults, d);
      if (!candidate) return nullptr;
      d = candidate->NextOffset;
      if (candidate->Type != group->Type) continue;
      // Hard disks behind USB and fixed ones are separate groups of one type.
      if (group->Type == kBbsTypeHardDisk && group->Count > 0 && candidate->Count > 0 &&
          IsUsbDevice(bbs, group->Entry(storedBytes, 0)) != IsUsbDevice(bbs, candidate->Entry(defaults, 0)))
        continue;
      if (filled + GroupBytes(*candidate) <= size) {
        CopyMem(result.get() + filled, defaultOrder + candidate->Offset, GroupBytes(*candidate));
        filled += GroupBytes(*candidate);
      }
      break;
    }
  }
  if (filled != size) return stored.release();
  return result.release();
}

void RebuildLegacyOrderDefault(VariableCacheEntry &current, const VariableCacheEntry &defaults) {
  if (defaults.Buffer == nullptr || defaults.Size == 0) return;
  const BbsTable bbs = ReadBbsTable();
  if (bbs.Entries == nullptr) return;
  const OrderView bootOrder = ReadOrderVariable(u"BootOrder");
  const std::span<const UINT8> source(defaults.Buffer, defaults.Size);
  PoolPtr<UINT8> rebuilt(static_cast<UINT8 *>(AllocateZeroPool(defaults.Size)));
  if (!rebuilt) return;
  UINTN filled = 0;
  for (UINTN i = 0; i < bootOrder.Count(); ++i) {
    BootOption *option = FindBootOption(bootOrder.At(i));
    if (option == nullptr) break;
    if (!option->IsLegacyGroup() || option->DeviceCount == 0 || option->Devices == nullptr) continue;
    const UINT16 first = option->Devices[0].BbsIndex;
    for (UINTN offset = 0; offset < defaults.Size;) {
      const std::optional<LegacyOrderGroup> group = LegacyGroupAt(source, offset);
      if (!group) break;
      offset = group->NextOffset;
      if (group->Type != option->LegacyType()) continue;
      bool holdsFirst = false;
      for (UINTN e = 0; e < group->Count && !holdsFirst; ++e)
        holdsFirst = (group->Entry(source, e) & kLegacyIndexMask) == first;
      if (!holdsFirst) continue;
      if (filled + GroupBytes(*group) > defaults.Size) break;
      CopyMem(rebuilt.get() + filled, defaults.Buffer + group->Offset, GroupBytes(*group));
      option->GroupOffset = static_cast<UINT16>(filled);
      filled += GroupBytes(*group);
      break;
    }
  }
  FreePool(current.Buffer);
  current.Buffer = rebuilt.release();
  current.Size = defaults.Size;

  UINTN storedSize = 0;
  PoolPtr<UINT8> stored = ReadStoredOrder(&storedSize);
  if (!stored || storedSize != current.Size || CompareMem(stored.get(), current.Buffer, storedSize) != 0)
    SignalNamedEvent(kLegacyOrderDefaultedEventGuid);
}
