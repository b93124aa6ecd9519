#include "engine/core/boot/legacy_groups.h"

#include "engine/core/boot/legacy_device_name.h"
#include "engine/core/boot/legacy_order.h"
#include "engine/core/boot/load_option.h"
#include "engine/core/boot/option_variables.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/variables.h"
#include "engine/forms/hii_strings.h"
#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT32 kNewLegacyOrderAttributes = kStoredOrderAttributes;
constexpr UINT16 kBbsTypeEmbeddedNetwork = 6;
constexpr UINTN kMaxGroups = 32;

struct BbsInfo {
  BBS_TABLE *Table = nullptr;
  UINT16 Count = 0;
  std::span<const HDD_INFO> Hdd;
};

BbsInfo ReadBbsInfo(EFI_LEGACY_BIOS_PROTOCOL *legacy) {
  BbsInfo info;
  UINT16 hddCount = 0;
  void *hddInfo = nullptr;
  if (legacy == nullptr || EFI_ERROR(legacy->GetBbsInfo(legacy, &hddCount, &hddInfo, &info.Count, &info.Table)) ||
      info.Table == nullptr)
    return {};
  if (hddInfo != nullptr) info.Hdd = std::span<const HDD_INFO>(static_cast<const HDD_INFO *>(hddInfo), hddCount);
  return info;
}

EFI_DEVICE_PATH_PROTOCOL *BbsDevicePath(const BBS_TABLE &entry) {
  const auto handle = reinterpret_cast<EFI_HANDLE>(UINTN{entry.IBV1} | UINTN{entry.IBV2} << 32);
  if (handle == nullptr) return nullptr;
  EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path))))
    return nullptr;
  return path;
}

bool SamePath(const EFI_DEVICE_PATH_PROTOCOL *a, std::span<const UINT8> b) {
  const UINTN size = GetDevicePathSize(a);
  return size == b.size() && CompareMem(a, b.data(), size) == 0;
}

// A device without a handle, or whose handle has no path, counts as listed.
bool ListedInDisabledDevs(const BBS_TABLE &entry, std::span<const UINT8> disabled) {
  const EFI_DEVICE_PATH_PROTOCOL *path = BbsDevicePath(entry);
  if (path == nullptr) return true;
  UINTN offset = 0;
  while (offset < disabled.size()) {
    const std::span<const UINT8> rest = disabled.subspan(offset);
    if (!IsWellFormedDevicePath(rest)) return false;
    const UINTN size = GetDevicePathSize(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(rest.data()));
    if (SamePath(path, rest.first(size))) return true;
    offset += size;
  }
  return false;
}

// The second device path of a legacy option's FilePathList, or empty.
std::span<const UINT8> SecondPath(const BootOption &option) {
  const UINTN first = GetDevicePathSize(option.DevicePath);
  if (first >= option.DevicePathSize) return {};
  const std::span<const UINT8> rest(reinterpret_cast<const UINT8 *>(option.DevicePath) + first,
                                    option.DevicePathSize - first);
  if (!IsWellFormedDevicePath(rest)) return {};
  return rest.first(GetDevicePathSize(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(rest.data())));
}

bool DeviceBelongs(const BootOption &option, UINT32 groupType, const BBS_TABLE &entry) {
  const std::span<const UINT8> second = SecondPath(option);
  if (second.empty()) return true;
  const EFI_DEVICE_PATH_PROTOCOL *path = BbsDevicePath(entry);
  if (path == nullptr || SamePath(path, second)) return true;
  return path->Type == groupType || path->Type == option.LegacyType();
}

struct StoredGroup {
  LegacyOrderGroup Group;
  bool Used = false;
};

}  // namespace

EFI_LEGACY_BIOS_PROTOCOL *LocateLegacyBios() {
  EFI_LEGACY_BIOS_PROTOCOL *legacy = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gEfiLegacyBiosProtocolGuid, nullptr, reinterpret_cast<void **>(&legacy))))
    return nullptr;
  return legacy;
}

void BuildLegacyGroups() {
  EFI_LEGACY_BIOS_PROTOCOL *legacy = LocateLegacyBios();
  if (legacy == nullptr) return;
  const BbsInfo bbs = ReadBbsInfo(legacy);
  UINT32 attributes = 0;
  UINTN storedSize = 0;
  PoolPtr<UINT8> stored(
      static_cast<UINT8 *>(ReadVariableAlloc(u"LegacyDevOrder", &gLegacyDevOrderGuid, &attributes, &storedSize)));
  if (!stored) attributes = kNewLegacyOrderAttributes;
  const OrderView bootOrder = ReadOrderVariable(u"BootOrder");
  const UINT16 noGroups = 0;
  if (!stored || bootOrder.Count() == 0) {
    gRT->SetVariable(u"LegacyDev", &gLegacyDevOrderGuid, kVolatileCountAttributes, sizeof(noGroups), &noGroups);
    gRT->SetVariable(u"LegacyGroup", &gLegacyDevOrderGuid, kVolatileCountAttributes, sizeof(noGroups), &noGroups);
    return;
  }
  const std::span<const UINT8> storedBytes(stored.get(), storedSize);
  StoredGroup groups[kMaxGroups];
  UINTN groupCount = 0;
  for (UINTN offset = 0; offset < storedSize && groupCount < kMaxGroups;) {
    const std::optional<LegacyOrderGroup> group = LegacyGroupAt(storedBytes, offset);
    if (!group) return;  // damaged: leave every variable as it is
    groups[groupCount++].Group = *group;
    offset = group->NextOffset;
  }
  UINT32 disabledAttributes = 0;
  UINTN disabledSize = 0;
  PoolPtr<UINT8> disabled(static_cast<UINT8 *>(
      ReadVariableAlloc(u"DisabledDevs", &gBootManagerVariableGuid, &disabledAttributes, &disabledSize)));
  const std::span<const UINT8> disabledBytes(disabled.get(), disabled ? disabledSize : 0);

  PoolPtr<UINT8> newOrder(static_cast<UINT8 *>(AllocateZeroPool(storedSize)));
  PoolPtr<UINT16> newBoot(static_cast<UINT16 *>(AllocateZeroPool(bootOrder.Count() * sizeof(UINT16) + 1)));
  if (!newOrder || !newBoot) return;
  UINTN orderSize = 0;
  UINTN bootCount = 0;
  UINT16 groupsMade = 0;
  for (UINTN i = 0; i < bootOrder.Count(); ++i) {
    BootOption *option = FindBootOption(bootOrder.At(i));
    if (option == nullptr || !option->IsLegacyGroup()) {
      newBoot[bootCount++] = bootOrder.At(i);
      continue;
    }
    StoredGroup *match = nullptr;
    for (UINTN g = 0; g < groupCount && match == nullptr; ++g) {
      const LegacyOrderGroup &group = groups[g].Group;
      if (groups[g].Used || group.Count == 0 || group.Type != option->LegacyType()) continue;
      const UINT16 first = group.Entry(storedBytes, 0) & kLegacyIndexMask;
      if (first < bbs.Count && DeviceBelongs(*option, group.Type, bbs.Table[first])) match = &groups[g];
    }
    if (match == nullptr) continue;  // a legacy option without a group leaves the order
    match->Used = true;
    // Copy the group's valid entries, enabled first.
    UINT16 enabled[kLegacyIndexMask + 1];
    UINT16 disabledEntries[kLegacyIndexMask + 1];
    UINTN enabledCount = 0;
    UINTN disabledCount = 0;
    for (UINTN e = 0; e < match->Group.Count; ++e) {
      UINT16 entry = match->Group.Entry(storedBytes, e);
      const UINT16 index = entry & kLegacyIndexMask;
      if (index >= bbs.Count) continue;
      if (!IsLegacyEntryEnabled(entry) && (bbs.Table[index].DeviceType == kBbsTypeEmbeddedNetwork ||
                                           !ListedInDisabledDevs(bbs.Table[index], disabledBytes)))
        entry = index;
      if (IsLegacyEntryEnabled(entry))
        enabled[enabledCount++] = entry;
      else
        disabledEntries[disabledCount++] = entry;
    }
    const UINTN devices = enabledCount + disabledCount;
    FreePoolAndNull(option->Devices);
    option->Devices = static_cast<LegacyDevice *>(AllocateZeroPool((devices + 1) * sizeof(LegacyDevice)));
    if (option->Devices == nullptr) return;
    option->GroupOffset = static_cast<UINT16>(orderSize);
    option->DeviceCount = static_cast<UINT16>(devices);
    UINT8 *out = newOrder.get() + orderSize;
    const UINT32 type = match->Group.Type;
    const auto length = static_cast<UINT16>(sizeof(UINT16) * (devices + 1));
    CopyMem(out, &type, sizeof(type));
    CopyMem(out + kLegacyGroupLengthOffset, &length, sizeof(length));
    for (UINTN d = 0; d < devices; ++d) {
      const UINT16 entry = d < enabledCount ? enabled[d] : disabledEntries[d - enabledCount];
      CopyMem(out + kLegacyGroupHeaderSize + d * sizeof(UINT16), &entry, sizeof(entry));
      option->Devices[d].BbsIndex = entry & kLegacyIndexMask;
      const UINT16 index = entry & kLegacyIndexMask;
      LegacyDeviceName(bbs.Table[index], index, bbs.Hdd, option->Devices[d].Name, kLegacyDeviceNameLength + 1);
    }
    orderSize += kLegacyGroupLengthOffset + length;
    newBoot[bootCount++] = option->Number;
    ++groupsMade;
  }
  gRT->SetVariable(u"LegacyDevOrder", &gLegacyDevOrderGuid, attributes, orderSize, newOrder.get());
  gRT->SetVariable(u"BootOrder", &gEfiGlobalVariableGuid, kStoredOrderAttributes, bootCount * sizeof(UINT16),
                   newBoot.get());
  const UINT16 none = 0;
  gRT->SetVariable(u"LegacyDev", &gLegacyDevOrderGuid, kVolatileCountAttributes, sizeof(groupsMade), &groupsMade);
  gRT->SetVariable(u"LegacyGroup", &gLegacyDevOrderGuid, kVolatileCountAttributes, sizeof(none), &none);
}

namespace {

void ResetPriorities(const BbsInfo &bbs) {
  for (UINT16 i = 0; i < bbs.Count; ++i) {
    // The table's records are packed: each priority is read and written
    // as a value, never through a reference that may be misaligned.
    const UINT16 priority = bbs.Table[i].BootPriority;
    if (priority != kBbsUnprioritized && priority != kBbsLowestPriority && priority != kBbsIgnoreEntry)
      bbs.Table[i].BootPriority = kBbsDoNotBoot;
  }
}

// Numbers the enabled devices of one group's stored entries, from next;
// devices of the option that its stored group lacks get no priority.
void NumberGroup(const BbsInfo &bbs, const BootOption &option, std::span<const UINT8> stored, UINT16 &next,
                 bool onlyUnset) {
  const std::optional<LegacyOrderGroup> group = LegacyGroupAt(stored, option.GroupOffset);
  for (UINTN d = 0; d < option.DeviceCount; ++d) {
    bool listed = false;
    for (UINTN e = 0; group && e < group->Count; ++e)
      listed = listed || (group->Entry(stored, e) & kLegacyIndexMask) == option.Devices[d].BbsIndex;
    if (!listed && option.Devices[d].BbsIndex < bbs.Count)
      bbs.Table[option.Devices[d].BbsIndex].BootPriority = kBbsUnprioritized;
  }
  for (UINTN e = 0; group && e < group->Count; ++e) {
    const UINT16 entry = group->Entry(stored, e);
    if (!IsLegacyEntryEnabled(entry) || entry >= bbs.Count) continue;
    const UINT16 priority = bbs.Table[entry].BootPriority;
    if (onlyUnset ? priority != kBbsDoNotBoot : (priority == 0 || priority == kBbsUnprioritized)) continue;
    bbs.Table[entry].BootPriority = next++;
  }
}

}  // namespace

EFI_STATUS PrepareLegacyPriorities(const BootOption &option, const UINT16 *order, UINTN orderCount) {
  const BbsInfo bbs = ReadBbsInfo(LocateLegacyBios());
  if (bbs.Table == nullptr) return EFI_NOT_FOUND;
  ResetPriorities(bbs);
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> stored(
      static_cast<UINT8 *>(ReadVariableAlloc(u"LegacyDevOrder", &gLegacyDevOrderGuid, &attributes, &size)));
  const std::span<const UINT8> bytes(stored.get(), stored ? size : 0);
  // The option being booted comes first, then the groups still to come.
  UINT16 next = 0;
  if (option.IsLegacyGroup()) NumberGroup(bbs, option, bytes, next, false);
  for (UINTN i = 0; order != nullptr && i < orderCount; ++i) {
    const BootOption *group = FindBootOption(order[i]);
    if (group != nullptr && group != &option && group->IsLegacyGroup()) NumberGroup(bbs, *group, bytes, next, false);
  }
  return EFI_SUCCESS;
}

EFI_STATUS PrioritizeLegacyDevice(const BootOption &option, UINT16 device) {
  const BbsInfo bbs = ReadBbsInfo(LocateLegacyBios());
  if (bbs.Table == nullptr || device >= option.DeviceCount || option.Devices[device].BbsIndex >= bbs.Count)
    return EFI_NOT_FOUND;
  ResetPriorities(bbs);
  bbs.Table[option.Devices[device].BbsIndex].BootPriority = 0;
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> stored(
      static_cast<UINT8 *>(ReadVariableAlloc(u"LegacyDevOrder", &gLegacyDevOrderGuid, &attributes, &size)));
  const std::span<const UINT8> bytes(stored.get(), stored ? size : 0);
  const OrderView bootOrder = ReadOrderVariable(u"BootOrder");
  UINT16 next = 1;
  for (UINTN i = 0; i < bootOrder.Count(); ++i) {
    const BootOption *group = FindBootOption(bootOrder.At(i));
    if (group != nullptr && group->IsLegacyGroup()) NumberGroup(bbs, *group, bytes, next, true);
  }
  return EFI_SUCCESS;
}
