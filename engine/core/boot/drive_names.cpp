#include "engine/core/boot/drive_names.h"

#include <optional>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/drive_identify.h"
#include "engine/core/boot/short_form_path.h"
#include "engine/forms/controller_name.h"
#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/disk_info.h"
#include "platform/uefi/protocols/storage.h"

namespace {

constexpr UINT8 MSG_ATAPI_DP = 0x01;
constexpr UINTN kDriveTextLength = 100;
// Room for the old name's decorations and the port number.
constexpr UINTN kNameDecorationLength = 24;

// The secondary function of the board's second IDE-style controller, whose
// devices come after the first controller's four.
constexpr UINT8 kSecondAtaFunction = 5;
constexpr UINT32 kSecondControllerDeviceShift = 2;

constexpr UINT32 kCpuidVersionLeaf = 1;
constexpr UINT32 kExtendedFamilyBase = 0xF;
constexpr UINT32 kM2PortFamily = 0x17;

enum class M2Kind : UINT8 { None = 0, FirstSlot = 1, SecondSlot = 2 };

// Where the board's M.2 slots sit on PCI, by processor family: the kind of
// slot a drive's last PCI node names.
struct M2Slot {
  bool PortFamily = false;  // processors of kM2PortFamily
  UINT8 Device = 0;
  UINT8 Function = 0;
  M2Kind Kind = M2Kind::None;
};
constexpr M2Slot kM2Slots[] = {
    {true, 0x00, 0, M2Kind::FirstSlot},
    {true, 0x00, 2, M2Kind::SecondSlot},
    {false, 0x11, 0, M2Kind::SecondSlot},
};
// PCI functions of device 1 that are M.2 root ports on every processor.
constexpr UINT8 kM2RootPortDevice = 1;
constexpr UINT8 kM2RootPortFunctions[] = {1, 6};

struct PciNode {
  UINT8 Device = 0;
  UINT8 Function = 0;
};

struct PathFacts {
  std::optional<PciNode> LastPci;
  bool LastMessagingIsAtapi = false;
  bool M2Flag = false;
};

PathFacts ExaminePath(const EFI_DEVICE_PATH_PROTOCOL *path) {
  PathFacts facts;
  for (const EFI_DEVICE_PATH_PROTOCOL *node = path; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) {
    const UINT16 length = DevicePathNodeLength(node);
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) break;
    if (node->Type == MESSAGING_DEVICE_PATH) facts.LastMessagingIsAtapi = node->SubType == MSG_ATAPI_DP;
    if (node->Type != HARDWARE_DEVICE_PATH || node->SubType != HW_PCI_DP) continue;
    ByteReader in(node, length);
    in.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
    PciNode pci;
    pci.Function = in.U8();
    pci.Device = in.U8();
    if (!in.Ok()) continue;
    facts.LastPci = pci;
    if (pci.Device == kM2RootPortDevice)
      for (UINT8 function : kM2RootPortFunctions)
        if (pci.Function == function) facts.M2Flag = true;
  }
  return facts;
}

UINT32 CpuFamilyCode() {
  const UINT32 eax = Cpuid(kCpuidVersionLeaf).Eax;
  const UINT32 base = (eax >> 8) & 0xF;
  return base == kExtendedFamilyBase ? base + ((eax >> 20) & 0xFF) : base;
}

M2Kind KindOf(const PathFacts &facts) {
  if (!facts.LastPci) return M2Kind::None;
  const bool portFamily = CpuFamilyCode() == kM2PortFamily;
  for (const M2Slot &slot : kM2Slots)
    if (slot.PortFamily == portFamily && slot.Device == facts.LastPci->Device &&
        slot.Function == facts.LastPci->Function)
      return slot.Kind;
  return M2Kind::None;
}

PoolPtr<EFI_DEVICE_PATH_PROTOCOL> WithoutLastNode(const EFI_DEVICE_PATH_PROTOCOL *path) {
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> copy(DuplicateDevicePath(path));
  if (!copy) return copy;
  EFI_DEVICE_PATH_PROTOCOL *last = nullptr;
  for (EFI_DEVICE_PATH_PROTOCOL *node = copy.get(); !IsDevicePathEnd(node);
       node = const_cast<EFI_DEVICE_PATH_PROTOCOL *>(NextDevicePathNode(node))) {
    if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return {};
    last = node;
  }
  if (last == nullptr) return {};
  last->Type = END_DEVICE_PATH_TYPE;
  last->SubType = END_ENTIRE_DEVICE_PATH_SUBTYPE;
  last->Length[0] = sizeof(EFI_DEVICE_PATH_PROTOCOL);
  last->Length[1] = 0;
  return copy;
}

bool Locate(const EFI_GUID &protocol, const EFI_DEVICE_PATH_PROTOCOL *path, EFI_HANDLE *handle) {
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> copy(DuplicateDevicePath(path));
  if (!copy) return false;
  EFI_DEVICE_PATH_PROTOCOL *rest = copy.get();
  return !EFI_ERROR(gBS->LocateDevicePath(&protocol, &rest, handle));
}

template <typename T>
T *ProtocolOf(EFI_HANDLE handle, const EFI_GUID &protocol) {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &protocol, &interface))) return nullptr;
  return static_cast<T *>(interface);
}

struct Disk {
  EFI_HANDLE Handle = nullptr;
  const EFI_DEVICE_PATH_PROTOCOL *Path = nullptr;  // the handle's own
};

// The disk a partition is on: up the path while the media is a partition.
std::optional<Disk> WholeDisk(const EFI_DEVICE_PATH_PROTOCOL *partitionPath) {
  EFI_HANDLE handle = nullptr;
  if (!Locate(gEfiBlockIoProtocolGuid, partitionPath, &handle)) return std::nullopt;
  for (;;) {
    auto *blockIo = ProtocolOf<EFI_BLOCK_IO_PROTOCOL>(handle, gEfiBlockIoProtocolGuid);
    auto *path = ProtocolOf<EFI_DEVICE_PATH_PROTOCOL>(handle, gEfiDevicePathProtocolGuid);
    if (blockIo == nullptr || blockIo->Media == nullptr || path == nullptr) return std::nullopt;
    if (!blockIo->Media->LogicalPartition) return Disk{handle, path};
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> shorter = WithoutLastNode(path);
    if (!shorter || IsDevicePathEnd(shorter.get())) return std::nullopt;
    if (!Locate(gEfiBlockIoProtocolGuid, shorter.get(), &handle)) return std::nullopt;
  }
}

struct DriveText {
  CHAR16 Text[kDriveTextLength + 1] = {};
  bool Empty() const { return Text[0] == 0; }
};

void CopyTrimmed(DriveText &out, const CHAR16 *name) {
  UINTN length = 0;
  while (length < kDriveTextLength && name[length] != 0) {
    out.Text[length] = name[length];
    ++length;
  }
  while (length > 0 && out.Text[length - 1] == u' ') out.Text[--length] = 0;
}

// The disk's own name from its driver; else the controllers above it
// asked for the disk as their child; else the model the drive reports.
DriveText NameOfDisk(const Disk &disk) {
  DriveText text;
  CHAR16 *name = nullptr;
  bool named = GetControllerName(disk.Handle, nullptr, &name, nullptr);
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> path(DuplicateDevicePath(disk.Path));
  while (!named && path) {
    path = WithoutLastNode(path.get());
    if (!path || IsDevicePathEnd(path.get())) break;
    EFI_HANDLE controller = nullptr;
    if (Locate(gEfiDevicePathProtocolGuid, path.get(), &controller))
      named = GetControllerName(controller, disk.Handle, &name, nullptr);
  }
  if (named && name != nullptr) {
    CopyTrimmed(text, name);
    return text;
  }
  const std::optional<DriveModel> model =
      DiskInfoModelName(ProtocolOf<EFI_DISK_INFO_PROTOCOL>(disk.Handle, gEfiDiskInfoProtocolGuid));
  if (model) CopyTrimmed(text, model->Text);
  return text;
}

std::optional<UINT32> PortOf(const Disk &disk, const PathFacts &facts) {
  auto *diskInfo = ProtocolOf<EFI_DISK_INFO_PROTOCOL>(disk.Handle, gEfiDiskInfoProtocolGuid);
  if (diskInfo == nullptr || diskInfo->WhichIde == nullptr) return std::nullopt;
  UINT32 channel = 0;
  UINT32 device = 0;
  if (EFI_ERROR(diskInfo->WhichIde(diskInfo, &channel, &device))) return std::nullopt;
  if (!facts.LastMessagingIsAtapi) return channel;
  if (facts.LastPci && facts.LastPci->Function == kSecondAtaFunction) device += kSecondControllerDeviceShift;
  return device * 2 + channel;
}

CHAR16 *NewName(const CHAR16 *old, const Disk &disk) {
  const PathFacts facts = ExaminePath(disk.Path);
  const DriveText drive = NameOfDisk(disk);
  const std::optional<UINT32> port = PortOf(disk, facts);
  const M2Kind kind = KindOf(facts);
  const bool m2 = facts.M2Flag || kind == M2Kind::SecondSlot;
  const UINTN capacity = StrLen(old) + kDriveTextLength + kNameDecorationLength;
  auto *name = static_cast<CHAR16 *>(AllocateZeroPool(capacity * sizeof(CHAR16)));
  if (name == nullptr) return nullptr;
  if (drive.Empty())
    UnicodeSPrint(name, capacity, m2 ? u"M.2: %s" : u"%s", old);
  else if (kind == M2Kind::None && port)
    UnicodeSPrint(name, capacity, u"%s (P%d: %s)", old, *port + 1, drive.Text);
  else
    UnicodeSPrint(name, capacity, m2 ? u"%s (M.2: %s)" : u"%s (%s)", old, drive.Text);
  return name;
}

CHAR16 *NotPresentName(const CHAR16 *old) {
  const UINTN capacity = StrLen(old) + kNameDecorationLength;
  auto *name = static_cast<CHAR16 *>(AllocateZeroPool(capacity * sizeof(CHAR16)));
  if (name != nullptr) UnicodeSPrint(name, capacity, u"%s (Drive not present)", old);
  return name;
}

void NameOptionDrive(BootOption &option) {
  if (option.Name == nullptr || !IsShortFormHardDrivePath(option.DevicePath)) return;
  // The drive text follows the description after one blank.
  UINTN length = StrLen(option.Name);
  while (length > 0 && option.Name[length - 1] == u' ') option.Name[--length] = 0;
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> expanded = ExpandShortFormHardDrivePath(option.DevicePath);
  EFI_HANDLE fileSystem = nullptr;
  CHAR16 *name = nullptr;
  if (!expanded || !Locate(gEfiSimpleFileSystemProtocolGuid, expanded.get(), &fileSystem)) {
    name = NotPresentName(option.Name);
  } else {
    const std::optional<Disk> disk = WholeDisk(expanded.get());
    if (!disk) return;
    name = NewName(option.Name, *disk);
  }
  if (name == nullptr) return;
  FreePool(option.Name);
  option.Name = name;
  option.DriveNamed = true;
}

}  // namespace

void NameBootOptionDrives() {
  for (UINTN i = 0; i < gBootOptionCount; ++i)
    if (!gBootOptions[i].DriveNamed) NameOptionDrive(gBootOptions[i]);
}
