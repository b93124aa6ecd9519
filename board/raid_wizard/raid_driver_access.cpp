#include "board/raid_wizard/raid_driver_access.h"

#include <span>

#include "board/performance/cached_setup_variables.h"
#include "engine/core/util/debug.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/formsets/package_list_lookup.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"

RaidWizardDisks gRaidDisks;

namespace {

namespace rc = raid_config;

constexpr UINT8 kHardwareVendorSubType = 0x04;
constexpr UINT8 kAllDisks = (1u << rc::kPorts) - 1;

struct Driver {
  EFI_HII_CONFIG_ACCESS_PROTOCOL *Access = nullptr;
  EFI_HII_HANDLE Strings = nullptr;
};
Driver gDriver;

bool IsDriverPath(const EFI_DEVICE_PATH_PROTOCOL *path) {
  if (path == nullptr) return false;
  ByteReader node(path, sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(EFI_GUID));
  const UINT8 type = node.U8();
  const UINT8 subType = node.U8();
  const UINT16 length = node.U16();
  const EFI_GUID vendor = node.Guid();
  return node.Ok() && type == HARDWARE_DEVICE_PATH && subType == kHardwareVendorSubType &&
         length >= sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(EFI_GUID) &&
         CompareMem(&vendor, &rc::kDevicePathGuid, sizeof(EFI_GUID)) == 0;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL *FindAccess() {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, const_cast<EFI_GUID *>(&gEfiHiiConfigAccessProtocolGuid), nullptr,
                                        &count, &handles)))
    return nullptr;
  PoolPtr<EFI_HANDLE> owned(handles);
  for (UINTN i = 0; i < count; ++i) {
    void *path = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], const_cast<EFI_GUID *>(&gEfiDevicePathProtocolGuid), &path)) ||
        !IsDriverPath(static_cast<const EFI_DEVICE_PATH_PROTOCOL *>(path)))
      continue;
    void *access = nullptr;
    if (!EFI_ERROR(gBS->HandleProtocol(handles[i], const_cast<EFI_GUID *>(&gEfiHiiConfigAccessProtocolGuid), &access)))
      return static_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL *>(access);
  }
  return nullptr;
}

// The cached store, re-read each time: the engine may move its buffer.
std::span<UINT8> Store() {
  if (EFI_ERROR(LocateSetupInterface())) return {};
  const std::span<UINT8> store = CachedSetupVariable(rc::kStoreName, rc::kStoreGuid);
  return store.size() > rc::offset::kVolumes ? store : std::span<UINT8>();
}

bool Ready() {
  if (gDriver.Access == nullptr) gDriver.Access = FindAccess();
  if (gDriver.Strings == nullptr) {
    UINT16 n = 0;
    const EFI_HII_HANDLE handle = GetNthHiiHandleByPackageGuid(nullptr, &n);
    if (handle != kNoHiiHandle) gDriver.Strings = handle;
  }
  return gDriver.Access != nullptr && !Store().empty();
}

// As the form browser sends it, with the engine's callbacks flagged as
// running so that the driver may write into the browser's copy.
void Send(UINT16 question, EFI_BROWSER_ACTION action, IfrType type, UINT8 value) {
  EFI_IFR_TYPE_VALUE data = {};
  data.Bytes[0] = value;
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  const bool wasCalling = gCallingAllCallbacks;
  gCallingAllCallbacks = true;
  gDriver.Access->Callback(gDriver.Access, action, question, static_cast<UINT8>(type), &data, &request);
  gCallingAllCallbacks = wasCalling;
}

void SendLink(UINT16 question) { Send(question, EFI_BROWSER_ACTION_CHANGING, IfrType::Ref, 0); }

void SendValue(UINT16 offset, UINT16 question, UINT8 value) {
  const std::span<UINT8> store = Store();
  if (store.size() > offset) store[offset] = value;
  Send(question, EFI_BROWSER_ACTION_CHANGING, IfrType::Uint8, value);
  Send(question, EFI_BROWSER_ACTION_CHANGED, IfrType::Uint8, value);
}

UINT16 Indexed(UINT16 question, UINT8 index) {
  return static_cast<UINT16>(question + rc::question::kIndexStep * index);
}

PoolPtr<CHAR16> DriverText(EFI_STRING_ID id) {
  if (gDriver.Strings == nullptr) return PoolPtr<CHAR16>();
  return PoolPtr<CHAR16>(GetHiiStringCopy(gDriver.Strings, id, nullptr));
}
const CHAR16 *Or(const PoolPtr<CHAR16> &text) { return text ? text.get() : u""; }

// A new text of kRaidTextBytes: a driver's texts are cut to it.
template <typename... Args>
PoolPtr<CHAR16> Formatted(const CHAR16 *format, Args... args) {
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::Allocate(kRaidTextBytes);
  if (text) UnicodeSPrint(text.get(), kRaidTextBytes / sizeof(CHAR16), format, args...);
  return text;
}

bool ReadByte(UINT16 offset, UINT8 *value) {
  if (!Ready() || value == nullptr) return false;
  *value = Store()[offset];
  return true;
}

bool PortMatches(UINT8 port) { return gRaidDisks.IsSata[port] == (gRaidDisks.PortMode == RaidPortMode::Sata); }

UINTN CountBits(UINT8 bits) {
  UINTN count = 0;
  for (; bits != 0; bits &= static_cast<UINT8>(bits - 1)) ++count;
  return count;
}

UINTN DisksTaken(RaidType type) {
  switch (type) {
    case RaidType::Raid0:
      return rc::kPorts;
    case RaidType::Raid1:
      return 2;
    case RaidType::Raid5:
      return 3;
    case RaidType::Raid10:
      return 4;
  }
  return 0;
}

rc::RaidLevel LevelOf(RaidType type) {
  switch (type) {
    case RaidType::Raid1:
      return rc::RaidLevel::Raid1;
    case RaidType::Raid5:
      return rc::RaidLevel::Raid5;
    case RaidType::Raid10:
      return rc::RaidLevel::Raid10;
    case RaidType::Raid0:
      break;
  }
  return rc::RaidLevel::Raid0;
}

}  // namespace

bool RaidDriverFound() { return Ready(); }

bool ReadPresentDisks(UINT8 *disks) { return ReadByte(rc::offset::kPresentDisks, disks); }
bool ReadVolumes(UINT8 *volumes) { return ReadByte(rc::offset::kVolumes, volumes); }

PoolPtr<CHAR16> DescribeRaidDisk(UINT8 port, bool member) {
  if (!Ready() || port >= rc::kPorts) return PoolPtr<CHAR16>();
  SendLink(Indexed(member ? rc::question::kOpenMember : rc::question::kOpenDisk, port));
  const PoolPtr<CHAR16> model = DriverText(rc::text::kDiskModel);
  const PoolPtr<CHAR16> serial = DriverText(rc::text::kDiskSerial);
  const PoolPtr<CHAR16> size = DriverText(rc::text::kDiskSize);
  const PoolPtr<CHAR16> interface = DriverText(rc::text::kDiskInterface);
  if (!interface) return PoolPtr<CHAR16>();
  if (StrCmp(interface.get(), rc::kSataInterface) == 0) {
    gRaidDisks.IsSata[port] = true;
  } else if (StrCmp(interface.get(), rc::kPcieInterface) == 0) {
    gRaidDisks.IsSata[port] = false;
  } else {
    return PoolPtr<CHAR16>();
  }
  if (!PortMatches(port) && !(member && gRaidDisks.DescribeAll)) return PoolPtr<CHAR16>();
  return Formatted(u"%s %s\n%s, %s", Or(model), Or(serial), Or(size), interface.get());
}

bool ReadVolumeMembers(UINT8 slot, UINT8 *members) {
  if (!Ready() || members == nullptr || slot >= rc::kVolumeSlots) return false;
  SendLink(Indexed(rc::question::kOpenVolume, slot));
  *members = Store()[rc::offset::kMemberDisks];
  return true;
}

PoolPtr<CHAR16> DescribeRaidVolume(UINT8 slot, bool withStatus) {
  if (!Ready() || slot >= rc::kVolumeSlots) return PoolPtr<CHAR16>();
  SendLink(Indexed(rc::question::kOpenVolume, slot));
  const PoolPtr<CHAR16> name = DriverText(rc::text::kVolumeName);
  const PoolPtr<CHAR16> level = DriverText(rc::text::kVolumeLevel);
  const PoolPtr<CHAR16> size = DriverText(rc::text::kVolumeSize);
  if (!withStatus) return Formatted(u"Volume: %s\nRAID Level: %s\nSize: %s", Or(name), Or(level), Or(size));
  const PoolPtr<CHAR16> status = DriverText(rc::text::kVolumeStatus);
  return Formatted(u"Volume: %s\nRAID Level: %s\nSize: %s\nStatus: %s", Or(name), Or(level), Or(size), Or(status));
}

PoolPtr<CHAR16> RaidVolumeName(UINT8 slot) {
  if (!Ready() || slot >= rc::kVolumeSlots) return PoolPtr<CHAR16>();
  SendLink(Indexed(rc::question::kOpenVolume, slot));
  return DriverText(rc::text::kVolumeName);
}

UINT8 DisksForRaidType(RaidType type) {
  UINT8 present = 0;
  if (!ReadPresentDisks(&present)) return 0;
  const UINTN wanted = DisksTaken(type);
  UINT8 disks = 0;
  for (UINT8 port = 0; port < rc::kPorts && CountBits(disks) < wanted; ++port) {
    if ((present & 1u << port) == 0) continue;
    if (DescribeRaidDisk(port, false)) disks = static_cast<UINT8>(disks | 1u << port);
  }
  return disks;
}

UINTN CountMatchingDisks() {
  UINT8 present = 0;
  if (!ReadPresentDisks(&present)) return 0;
  UINTN count = 0;
  for (UINT8 port = 0; port < rc::kPorts; ++port)
    if ((present & 1u << port) != 0 && PortMatches(port)) ++count;
  return count;
}

RaidCreateResult CreateRaidVolume(RaidType type, UINT8 disks, UINT8 *slot) {
  if (!Ready()) return RaidCreateResult::NoDriver;
  disks = static_cast<UINT8>(disks & kAllDisks);
  if (disks == 0) return RaidCreateResult::NoDisks;
  // The create form lists which disks may join now.
  SendLink(rc::question::kOpenCreateForm);
  const UINT8 joinable = Store()[rc::offset::kJoinableDisks];
  if ((disks & ~joinable) != 0) {
    DebugTrace(0, "Foyer: RAID disks 0x%x cannot all join (0x%x): nothing created\n", disks, joinable);
    return RaidCreateResult::DiskCannotJoin;
  }
  const UINT8 before = Store()[rc::offset::kVolumes];
  if (type != RaidType::Raid0) {
    SendValue(rc::offset::kRaidLevel, rc::question::kRaidLevel, static_cast<UINT8>(LevelOf(type)));
  } else {
    SendValue(rc::offset::kStripSize, rc::question::kStripSize, rc::kDefaultStripSize);
  }
  for (UINT8 port = 0; port < rc::kPorts; ++port)
    if ((disks & 1u << port) != 0)
      SendValue(static_cast<UINT16>(rc::offset::kDiskSelected + port), Indexed(rc::question::kSelectDisk, port),
                rc::kDiskChosen);
  SendLink(rc::question::kCreateVolume);
  const UINT8 appeared = static_cast<UINT8>(Store()[rc::offset::kVolumes] & ~before);
  DebugTrace(0, "Foyer: RAID create of type %d on disks 0x%x: volumes 0x%x -> 0x%x\n", static_cast<int>(type), disks,
             before, Store()[rc::offset::kVolumes]);
  for (UINT8 v = 0; v < rc::kVolumeSlots; ++v) {
    if ((appeared & 1u << v) == 0) continue;
    if (slot != nullptr) *slot = v;
    return RaidCreateResult::Created;
  }
  return RaidCreateResult::Refused;
}

void ForgetRaidDriver() { gDriver = {}; }
