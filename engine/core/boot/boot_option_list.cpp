#include "engine/core/boot/boot_option_list.h"

#include "engine/core/boot/legacy_groups.h"
#include "engine/core/boot/legacy_order.h"
#include "engine/core/boot/load_option.h"
#include "engine/core/boot/media_size.h"
#include "engine/core/boot/option_variables.h"
#include "engine/core/order_markers.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/setup_data.h"
#include "engine/core/util/variables.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/boot_hot_keys.h"
#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/legacy_bios.h"
#include "platform/uefi/protocols/storage.h"

BootOption *gBootOptions = nullptr;
UINTN gBootOptionCount = 0;
BootOption *gDriverOptions = nullptr;
UINTN gDriverOptionCount = 0;
BootOption *gCurrentLegacyGroup = nullptr;

namespace {

constexpr UINTN kListGrowth = 10;
constexpr UINTN kNameBufferStart = 64;
constexpr UINT32 kBootFlowSpecial = 7;
constexpr CHAR16 kDisabledInBbsOrder[] = u"Disabled in BBS Order";

// A list with its capacity while it is built.
struct OptionList {
  BootOption *&Records;
  UINTN &Count;
  UINTN Capacity = 0;
};

// Deleted records, kept until the save removes their variables.
BootOption *gDeletedOptions = nullptr;
UINTN gDeletedOptionCount = 0;
bool *gDeletedIsDriver = nullptr;

void FreeOption(BootOption &option) {
  FreePoolAndNull(option.Name);
  FreePoolAndNull(option.DevicePath);
  FreePoolAndNull(option.LoadData);
  FreePoolAndNull(option.Devices);
}

void FreeList(BootOption *&records, UINTN &count) {
  for (UINTN i = 0; i < count; ++i) FreeOption(records[i]);
  FreePoolAndNull(records);
  count = 0;
}

bool IsHexDigit(CHAR16 c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

UINT16 HexValue(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  return static_cast<UINT16>(CharToUpper(c) - u'A' + 10);
}

// prefix followed by four hex digits, prefix matched without case.
bool MatchOptionName(const CHAR16 *name, const char16_t *prefix, UINT16 *number) {
  const UINTN prefixLength = StrLen(reinterpret_cast<const CHAR16 *>(prefix));
  if (StrLen(name) != prefixLength + 4) return false;
  for (UINTN i = 0; i < prefixLength; ++i)
    if (CharToUpper(name[i]) != CharToUpper(prefix[i])) return false;
  UINT16 value = 0;
  for (UINTN i = prefixLength; i < prefixLength + 4; ++i) {
    if (!IsHexDigit(name[i])) return false;
    value = static_cast<UINT16>(value << 4 | HexValue(name[i]));
  }
  *number = value;
  return true;
}

bool Grow(OptionList &list) {
  const UINTN capacity = list.Capacity + kListGrowth;
  void *grown = ReallocatePoolCopy(list.Records, list.Capacity * sizeof(BootOption), capacity * sizeof(BootOption));
  if (grown == nullptr) return false;
  list.Records = static_cast<BootOption *>(grown);
  for (UINTN i = list.Capacity; i < capacity; ++i) list.Records[i] = BootOption{};
  list.Capacity = capacity;
  return true;
}

void Trim(OptionList &list) {
  if (list.Count == list.Capacity) return;
  if (list.Count == 0) {
    FreePoolAndNull(list.Records);
    return;
  }
  void *trimmed = ReallocatePoolCopy(list.Records, list.Count * sizeof(BootOption), list.Count * sizeof(BootOption));
  if (trimmed != nullptr) list.Records = static_cast<BootOption *>(trimmed);
}

BootOption *FindIn(BootOption *records, UINTN count, UINT16 number) {
  for (UINTN i = 0; i < count; ++i)
    if (records[i].Number == number) return &records[i];
  return nullptr;
}

// Description and, for a disk with media, " (<n>MB) ".
CHAR16 *MakeDisplayName(std::span<const CHAR16> description, EFI_DEVICE_PATH_PROTOCOL *path, bool withSize) {
  constexpr UINTN kSizeTextCapacity = 32;
  CHAR16 sizeText[kSizeTextCapacity] = {};
  UINT64 megabytes = 0;
  if (withSize && MediaSizeInMegabytes(path, &megabytes))
    UnicodeSPrint(sizeText, kSizeTextCapacity, u" (%ldMB) ", megabytes);
  const UINTN capacity = description.size() + StrLen(sizeText) + 1;
  auto *name = static_cast<CHAR16 *>(AllocateZeroPool(capacity * sizeof(CHAR16)));
  if (name == nullptr) return nullptr;
  CopyMem(name, description.data(), description.size() * sizeof(CHAR16));
  if (sizeText[0] != 0) {
    TrimTrailingBlanks(name);
    StrCatS(name, capacity, sizeText);
  }
  return name;
}

// Appends the option of one variable; a malformed or repeated one is
// skipped.
bool AddOption(OptionList &list, const CHAR16 *name, UINT16 number, bool boot) {
  if (FindIn(list.Records, list.Count, number) != nullptr) return true;
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(static_cast<UINT8 *>(ReadVariableAlloc(name, &gEfiGlobalVariableGuid, &attributes, &size)));
  if (!value) return true;
  const std::optional<LoadOptionView> parsed = ParseLoadOption({value.get(), size});
  if (!parsed) return true;
  if (list.Count == list.Capacity && !Grow(list)) return false;
  BootOption option;
  option.Number = number;
  option.Attributes = parsed->Attributes;
  option.DevicePathSize = parsed->FilePath.size();
  option.DevicePath =
      static_cast<EFI_DEVICE_PATH_PROTOCOL *>(AllocateCopyPool(parsed->FilePath.size(), parsed->FilePath.data()));
  if (!parsed->OptionalData.empty()) {
    option.LoadData = static_cast<UINT8 *>(AllocateCopyPool(parsed->OptionalData.size(), parsed->OptionalData.data()));
    option.LoadDataSize = parsed->OptionalData.size();
  }
  option.Name = option.DevicePath != nullptr ? MakeDisplayName(parsed->Description, option.DevicePath, boot) : nullptr;
  if (option.DevicePath == nullptr || option.Name == nullptr ||
      (option.LoadDataSize != 0 && option.LoadData == nullptr)) {
    FreeOption(option);
    return false;
  }
  list.Records[list.Count++] = option;
  return true;
}

struct Lists {
  OptionList Boot{gBootOptions, gBootOptionCount};
  OptionList Driver{gDriverOptions, gDriverOptionCount};
};

bool ExamineVariable(Lists &lists, const CHAR16 *name, const EFI_GUID &guid) {
  if (guid != gEfiGlobalVariableGuid) return true;
  UINT16 number = 0;
  if (MatchOptionName(name, u"Boot", &number)) return AddOption(lists.Boot, name, number, true);
  if (MatchOptionName(name, u"Driver", &number)) return AddOption(lists.Driver, name, number, false);
  if (MatchOptionName(name, u"Key", &number)) ParseKeyOptionVariable(name);
  return true;
}

bool EnumerateOptionVariables(Lists &lists) {
  UINTN capacity = kNameBufferStart;
  PoolPtr<CHAR16> name = PoolPtr<CHAR16>::AllocateZero(capacity);
  if (!name) return false;
  EFI_GUID guid{};
  for (;;) {
    UINTN size = capacity;
    const EFI_STATUS status = gRT->GetNextVariableName(&size, name.get(), &guid);
    if (status == EFI_BUFFER_TOO_SMALL) {
      auto *grown = static_cast<CHAR16 *>(ReallocatePoolCopy(name.get(), capacity, size));
      if (grown == nullptr) return false;
      name.release();
      name.reset(grown);
      capacity = size;
      continue;
    }
    if (EFI_ERROR(status)) return true;
    if (!ExamineVariable(lists, name.get(), guid)) return false;
  }
}

UINT16 FreeMarker(BootOption *records, UINTN count) {
  UINT16 marker = kHighestOptionNumber;
  while (FindIn(records, count, marker) != nullptr) --marker;
  return marker;
}

struct OrderKind {
  BootOption *&Records;
  UINTN &Count;
  const CHAR16 *OrderName;
  const CHAR16 *CountName;
  const EFI_GUID &CountGuid;
  SetupVariableIndex CacheIndex;
};

// Active options of the stored order first, then the missing active ones,
// then the inactive ones, each number once; hidden ones move to the end.
void NormaliseOrder(const OrderKind &kind) {
  if (kind.Count == 0) {
    gRT->SetVariable(kind.OrderName, &gEfiGlobalVariableGuid, kStoredOrderAttributes, 0, nullptr);
    WriteCountVariable(kind.CountName, kind.CountGuid, 0);
    return;
  }
  PoolPtr<UINT16> order(static_cast<UINT16 *>(AllocateZeroPool(kind.Count * sizeof(UINT16))));
  if (!order) return;
  UINTN placed = 0;
  auto place = [&](UINT16 number) {
    for (UINTN i = 0; i < placed; ++i)
      if (order[i] == number) return;
    order[placed++] = number;
  };
  const OrderView stored = ReadOrderVariable(kind.OrderName);
  for (UINTN i = 0; i < stored.Count(); ++i) {
    const BootOption *option = FindIn(kind.Records, kind.Count, stored.At(i));
    if (option != nullptr && option->IsActive()) place(option->Number);
  }
  for (UINTN i = 0; i < kind.Count; ++i)
    if (kind.Records[i].IsActive()) place(kind.Records[i].Number);
  for (UINTN i = 0; i < kind.Count; ++i)
    if (!kind.Records[i].IsActive()) place(kind.Records[i].Number);
  MoveHiddenLast(order.get(), placed, kind.Records, kind.Count);
  gRT->SetVariable(kind.OrderName, &gEfiGlobalVariableGuid, kStoredOrderAttributes, placed * sizeof(UINT16),
                   order.get());
  WriteCountVariable(kind.CountName, kind.CountGuid, static_cast<UINT16>(kind.Count));
}

void RefreshCachedOrders() {
  RefreshCacheEntry(SetupVariableIndex::BootOrder);
  RefreshCacheEntry(SetupVariableIndex::LegacyDevOrder);
}

bool ReadBootFlowIsSpecial() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(
      static_cast<UINT8 *>(ReadVariableAlloc(u"BootFlow", &gBootFlowVariableGuid, &attributes, &size)));
  if (!value) return false;
  ByteReader in(value.get(), size);
  const UINT32 flow = in.U32();
  return in.Ok() && flow == kBootFlowSpecial;
}

// The first entry of the cached "BootOrder" alone.
bool LoadFirstOrderedOption(Lists &lists) {
  const OrderView order = CachedOrder(SetupVariableIndex::BootOrder);
  if (order.Count() == 0) return true;
  CHAR16 name[kOptionNameCapacity] = {};
  UnicodeSPrint(name, kOptionNameCapacity, u"Boot%04X", order.At(0));
  return AddOption(lists.Boot, name, order.At(0), true);
}

BootOption *ListFor(bool driver, UINTN *&count) {
  count = driver ? &gDriverOptionCount : &gBootOptionCount;
  return driver ? gDriverOptions : gBootOptions;
}

bool RememberDeleted(const BootOption &option, bool driver) {
  const UINTN count = gDeletedOptionCount;
  void *records = ReallocatePoolCopy(gDeletedOptions, count * sizeof(BootOption), (count + 1) * sizeof(BootOption));
  if (records == nullptr) return false;
  gDeletedOptions = static_cast<BootOption *>(records);
  void *kinds = ReallocatePoolCopy(gDeletedIsDriver, count * sizeof(bool), (count + 1) * sizeof(bool));
  if (kinds == nullptr) return false;
  gDeletedIsDriver = static_cast<bool *>(kinds);
  gDeletedOptions[count] = option;
  gDeletedIsDriver[count] = driver;
  gDeletedOptionCount = count + 1;
  return true;
}

EFI_STATUS DeleteOption(UINT16 number, bool driver) {
  POST_MANAGER_PROTOCOL *postManager = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, reinterpret_cast<void **>(&postManager))))
    postManager = nullptr;
  UINTN *count = nullptr;
  BootOption *records = ListFor(driver, count);
  BootOption *option = FindIn(records, *count, number);
  if (option == nullptr) return EFI_NOT_FOUND;
  if (option->IsLegacyGroup()) return EFI_UNSUPPORTED;
  if (!RememberDeleted(*option, driver)) return EFI_OUT_OF_RESOURCES;
  if (option == gCurrentLegacyGroup) gCurrentLegacyGroup = nullptr;
  const UINTN position = static_cast<UINTN>(option - records);
  for (UINTN i = position; i + 1 < *count; ++i) records[i] = records[i + 1];
  records[--*count] = BootOption{};

  const SetupVariableIndex orderIndex = driver ? SetupVariableIndex::DriverOrder : SetupVariableIndex::BootOrder;
  RemoveFromCachedOrder(orderIndex, number, records, *count);
  if (driver) {
    SetCachedCount(SetupVariableIndex::DriverOptionCount, static_cast<UINT16>(*count));
  } else {
    SetCachedCount(SetupVariableIndex::BootOptionCount, static_cast<UINT16>(*count));
    SetCachedCount(SetupVariableIndex::BootableEntryCount, CountBootEntries());
  }
  if (postManager != nullptr) {
    CHAR16 title[] = u"SUCCESS";
    CHAR16 bootText[] = u"Boot Option Deleted Successfully";
    CHAR16 driverText[] = u"Driver Deleted Successfully";
    UINT8 selection = 0;
    postManager->DisplayMessageBox(title, driver ? driverText : bootText, kMessageBoxOk, &selection);
  }
  return EFI_SUCCESS;
}

}  // namespace

bool BootOption::IsActive() const { return (Attributes & kLoadOptionActive) != 0; }
bool BootOption::IsHidden() const { return (Attributes & kLoadOptionHidden) != 0; }

bool BootOption::IsLegacyGroup() const {
  return DevicePath != nullptr && DevicePathSize >= sizeof(BBS_BBS_DEVICE_PATH) &&
         DevicePath->Type == BBS_DEVICE_PATH && DevicePath->SubType == BBS_BBS_DP &&
         DevicePathNodeLength(DevicePath) >= sizeof(BBS_BBS_DEVICE_PATH);
}

UINT16 BootOption::LegacyType() const {
  if (!IsLegacyGroup()) return 0;
  ByteReader in(DevicePath, DevicePathSize);
  in.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
  return in.U16();
}

void FreeBootOptionLists() {
  FreeList(gBootOptions, gBootOptionCount);
  FreeList(gDriverOptions, gDriverOptionCount);
  gCurrentLegacyGroup = nullptr;
}

EFI_STATUS BuildBootOptionList() {
  FreeBootOptionLists();
  gDisabledBootMarker = kHighestOptionNumber;
  gDisabledDriverMarker = kHighestOptionNumber;
  FreeBootKeyOptions();

  Lists lists;
  const bool special = ReadBootFlowIsSpecial();
  const bool built = special ? LoadFirstOrderedOption(lists) : EnumerateOptionVariables(lists);
  Trim(lists.Boot);
  Trim(lists.Driver);
  if (!built) return EFI_UNSUPPORTED;

  gDisabledBootMarker = FreeMarker(gBootOptions, gBootOptionCount);
  gDisabledDriverMarker = FreeMarker(gDriverOptions, gDriverOptionCount);
  if (special) return EFI_SUCCESS;

  NormaliseOrder({gBootOptions, gBootOptionCount, u"BootOrder", u"BootManager", gBootManagerVariableGuid,
                  SetupVariableIndex::BootOrder});
  BuildLegacyGroups();
  RefreshCachedOrders();
  WriteCountVariable(u"BootNowCount", gBootNowCountGuid, CountBootEntries());
  NormaliseOrder({gDriverOptions, gDriverOptionCount, u"DriverOrder", u"DriverManager", gDriverManagerVariableGuid,
                  SetupVariableIndex::DriverOrder});
  RefreshCacheEntry(SetupVariableIndex::DriverOrder);
  return EFI_SUCCESS;
}

BootOption *FindBootOption(UINT16 number) { return FindIn(gBootOptions, gBootOptionCount, number); }
BootOption *FindDriverOption(UINT16 number) { return FindIn(gDriverOptions, gDriverOptionCount, number); }

const CHAR16 *GetBootOptionName(const BootOption &option) {
  if (!option.IsLegacyGroup()) return option.Name;
  const std::span<const UINT8> order = CachedBytes(SetupVariableIndex::LegacyDevOrder);
  const std::optional<LegacyOrderGroup> group = LegacyGroupAt(order, option.GroupOffset);
  if (!group) return nullptr;
  const UINT16 first = group->Entry(order, 0);
  if (group->Count == 0 || first == gDisabledBootMarker) return kDisabledInBbsOrder;
  for (UINTN i = 0; i < option.DeviceCount; ++i)
    if (option.Devices[i].BbsIndex == (first & kLegacyIndexMask)) return option.Devices[i].Name;
  return option.Name;
}

UINT16 CountBootEntries() {
  UINTN entries = 0;
  for (UINTN i = 0; i < gBootOptionCount; ++i)
    entries += gBootOptions[i].IsLegacyGroup() ? gBootOptions[i].DeviceCount : 1;
  return static_cast<UINT16>(entries);
}

BootEntry FindBootEntry(UINTN n, BOOLEAN useOrder) {
  UINTN seen = 0;
  auto visit = [&](BootOption &option, BootEntry &found) {
    const UINTN width = option.IsLegacyGroup() ? option.DeviceCount : 1;
    if (n < seen + width) {
      found = {&option, static_cast<UINT16>(n - seen)};
      return true;
    }
    seen += width;
    return false;
  };
  BootEntry found;
  if (!useOrder) {
    for (UINTN i = 0; i < gBootOptionCount; ++i)
      if (visit(gBootOptions[i], found)) return found;
    return {};
  }
  const OrderView order = CachedOrder(SetupVariableIndex::BootOrder);
  for (UINTN i = 0; i < order.Count() && order.At(i) != gDisabledBootMarker; ++i) {
    BootOption *option = FindBootOption(order.At(i));
    if (option != nullptr && visit(*option, found)) return found;
  }
  // From the first marker on, the options the cached order lacks follow in
  // list order.
  for (UINTN i = 0; i < gBootOptionCount; ++i) {
    bool listed = false;
    for (UINTN j = 0; j < order.Count() && order.At(j) != gDisabledBootMarker; ++j)
      listed = listed || order.At(j) == gBootOptions[i].Number;
    if (!listed && visit(gBootOptions[i], found)) return found;
  }
  return {};
}

const CHAR16 *GetBootNowOptionName(UINTN n, UINTN, BOOLEAN useOrder) {
  const BootEntry entry = FindBootEntry(n, useOrder);
  if (entry.Option == nullptr || entry.Option->IsHidden()) return nullptr;
  if (entry.Option->IsLegacyGroup())
    return entry.Device < entry.Option->DeviceCount ? entry.Option->Devices[entry.Device].Name : nullptr;
  return entry.Option->Name;
}

BOOLEAN IsBootOptionDisabled(UINTN n, UINTN, BOOLEAN useOrder, BOOLEAN checkOrder) {
  const BootEntry entry = FindBootEntry(n, useOrder);
  if (entry.Option == nullptr) return TRUE;
  const BootOption &option = *entry.Option;
  const OrderView order = CachedOrder(SetupVariableIndex::BootOrder);
  if (!option.IsLegacyGroup()) return !option.IsActive() || (checkOrder && !order.Contains(option.Number));
  const std::span<const UINT8> legacy = CachedBytes(SetupVariableIndex::LegacyDevOrder);
  const std::optional<LegacyOrderGroup> group = LegacyGroupAt(legacy, option.GroupOffset);
  if (!group || entry.Device >= option.DeviceCount) return TRUE;
  if (!checkOrder)
    return !option.IsActive() || entry.Device >= group->Count ||
           group->Entry(legacy, entry.Device) == gDisabledBootMarker;
  if (!order.Contains(option.Number)) return TRUE;
  for (UINTN i = 0; i < group->Count; ++i)
    if ((group->Entry(legacy, i) & kLegacyIndexMask) == option.Devices[entry.Device].BbsIndex &&
        IsLegacyEntryEnabled(group->Entry(legacy, i)))
      return FALSE;
  return TRUE;
}

void SelectLegacyGroup(UINT32 n) {
  UINT32 seen = 0;
  for (UINTN i = 0; i < gBootOptionCount; ++i) {
    if (!gBootOptions[i].IsLegacyGroup() || gBootOptions[i].IsHidden()) continue;
    if (seen++ == n) {
      gCurrentLegacyGroup = &gBootOptions[i];
      return;
    }
  }
}

EFI_STATUS DeleteBootOption(UINT16 number) { return DeleteOption(number, false); }
EFI_STATUS DeleteDriverOption(UINT16 number) { return DeleteOption(number, true); }

void DeleteRemovedOptionVariables() {
  for (UINTN i = 0; i < gDeletedOptionCount; ++i) {
    CHAR16 name[kOptionNameCapacity] = {};
    UnicodeSPrint(name, kOptionNameCapacity, gDeletedIsDriver[i] ? u"Driver%04X" : u"Boot%04X",
                  gDeletedOptions[i].Number);
    gRT->SetVariable(name, &gEfiGlobalVariableGuid, 0, 0, nullptr);
    FreeOption(gDeletedOptions[i]);
  }
  FreePoolAndNull(gDeletedOptions);
  FreePoolAndNull(gDeletedIsDriver);
  gDeletedOptionCount = 0;
}
