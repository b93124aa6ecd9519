#include "engine/core/boot/legacy_device_name.h"

#include "engine/core/boot/drive_identify.h"
#include "engine/core/boot/media_size.h"
#include "engine/core/post_cpu_info.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/storage.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT8 MSG_ATAPI_DP = 0x01;
constexpr UINT8 MSG_SCSI_DP = 0x02;
constexpr UINT8 MSG_FIBRECHANNEL_DP = 0x03;
constexpr UINT8 MSG_1394_DP = 0x04;
constexpr UINT8 MSG_I2O_DP = 0x06;
constexpr UINT8 MSG_INFINIBAND_DP = 0x09;
constexpr UINT8 MSG_VENDOR_DP = 0x0A;
constexpr UINT8 MSG_IPV4_DP = 0x0C;
constexpr UINT8 MSG_IPV6_DP = 0x0D;
constexpr UINT8 MSG_UART_DP = 0x0E;
constexpr UINT8 MSG_USB_CLASS_DP = 0x0F;
constexpr UINT8 MSG_DEVICE_LOGICAL_UNIT_DP = 0x11;
constexpr UINT8 MSG_ISCSI_DP = 0x13;

constexpr UINTN kDevicePathNodeTextCapacity = 128;
constexpr UINTN kMacAddressBytes = 32;
constexpr UINTN kIpv4Addresses = 8;  // local and remote address
constexpr UINTN kIpv6Addresses = 32;
constexpr UINTN kInfiniBandSkipped = 4 + 16 + 8 + 8;  // flags, port GID, service and target port ids
constexpr UINT8 kUsbClassMassStorage = 0x08;
constexpr UINT8 kUsbClassPhysical = 0x05;

// The description an option ROM leaves in the first megabyte: a NUL-
// terminated ASCII text at segment:offset.
constexpr UINTN kSegmentShift = 4;
constexpr UINTN kLegacyMemoryEnd = 0x100000;

enum class BbsType : UINT16 {
  Floppy = 1,
  HardDisk = 2,
  CdRom = 3,
  Usb = 5,
  EmbeddedNetwork = 6,
  Bev = 0x80,
};

void CopyEngineString(EngineString id, CHAR16 *text, UINTN capacity) {
  PoolPtr<CHAR16> string(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(id), nullptr));
  StrCpyS(text, capacity, string ? string.get() : u"Unknown");
}

void FormatEngineString(EngineString id, CHAR16 *text, UINTN capacity, UINTN value) {
  PoolPtr<CHAR16> format(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(id), nullptr));
  if (!format) {
    StrCpyS(text, capacity, u"Unknown");
    return;
  }
  UnicodeSPrint(text, capacity, format.get(), static_cast<UINT32>(value));
}

bool TypeText(UINT16 type, CHAR16 *text, UINTN capacity) {
  EngineString id{};
  switch (static_cast<BbsType>(type)) {
    case BbsType::Floppy:
      id = EngineString::DeviceTypeFdd;
      break;
    case BbsType::HardDisk:
      id = EngineString::DeviceTypeHdd;
      break;
    case BbsType::CdRom:
      id = EngineString::DeviceTypeCdDvdRom;
      break;
    case BbsType::Usb:
      id = EngineString::DeviceTypeUsb;
      break;
    case BbsType::EmbeddedNetwork:
      id = EngineString::DeviceTypeEmbeddedNetwork;
      break;
    case BbsType::Bev:
      id = EngineString::DeviceTypeBev;
      break;
    default:
      StrCpyS(text, capacity, u"Unknown");
      return false;
  }
  CopyEngineString(id, text, capacity);
  return true;
}

void AtapiText(ByteReader &in, std::span<const UINT16> identify, CHAR16 *port, UINTN capacity) {
  const UINT8 secondary = in.U8();
  const UINT8 slave = in.U8();
  if (!in.Ok()) return;
  const UINTN position = (secondary != 0 ? 2 : 0) + (slave != 0 ? 1 : 0);
  const std::span<const UINT8> bytes(reinterpret_cast<const UINT8 *>(identify.data()), identify.size_bytes());
  if (!identify.empty() && IsSerialAtaDrive(bytes)) {
    FormatEngineString(EngineString::PortSata, port, capacity, position);
    return;
  }
  CopyEngineString(static_cast<EngineString>(static_cast<UINT16>(EngineString::PortPrimaryMaster) + position), port,
                   capacity);
}

void UsbClassText(ByteReader &in, CHAR16 *port, UINTN capacity) {
  in.U16();  // vendor
  in.U16();  // product
  const UINT8 deviceClass = in.U8();
  if (!in.Ok()) return;
  const CHAR16 *format = deviceClass == kUsbClassMassStorage ? u"USB %xh - Mass Storage Device"
                         : deviceClass == kUsbClassPhysical  ? u"USB %xh - Physical Device"
                                                             : u"USB %xh - Class Device";
  UnicodeSPrint(port, capacity, format, deviceClass);
}

// The text of one node; false when the node names no port.
bool NodePortText(const EFI_DEVICE_PATH_PROTOCOL *node, std::span<const UINT16> identify, CHAR16 *port,
                  UINTN capacity) {
  ByteReader in(node, DevicePathNodeLength(node));
  in.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
  CHAR16 text[kDevicePathNodeTextCapacity] = {};
  const UINTN room = kDevicePathNodeTextCapacity;
  switch (node->SubType) {
    case MSG_ATAPI_DP:
      AtapiText(in, identify, text, room);
      break;
    case MSG_SCSI_DP: {
      const UINT16 target = in.U16();
      const UINT16 lun = in.U16();
      if (in.Ok()) UnicodeSPrint(text, room, u"SCSI %d LUN %d", target, lun);
      break;
    }
    case MSG_FIBRECHANNEL_DP: {
      in.U32();
      const UINT64 worldWideName = in.U64();
      const UINT64 lun = in.U64();
      if (in.Ok()) UnicodeSPrint(text, room, u"Fibre Channel %ld LUN %ld", worldWideName, lun);
      break;
    }
    case MSG_1394_DP:
      StrCpyS(text, room, u"1394 Device");
      break;
    case MSG_USB_DP: {
      const UINT8 parentPort = in.U8();
      if (in.Ok()) UnicodeSPrint(text, room, u"USB %d", parentPort);
      break;
    }
    case MSG_I2O_DP: {
      const UINT32 tid = in.U32();
      if (in.Ok()) UnicodeSPrint(text, room, u"I20 (Tid: %x)", tid);
      break;
    }
    case MSG_INFINIBAND_DP: {
      in.Skip(kInfiniBandSkipped);
      const UINT64 device = in.U64();
      if (in.Ok()) UnicodeSPrint(text, room, u"InfiniBand Device %ld", device);
      break;
    }
    case MSG_VENDOR_DP:
      StrCpyS(text, room, u"Vendor Specific Device");
      break;
    case MSG_MAC_ADDR_DP: {
      const std::span<const UINT8> mac = in.Take(kMacAddressBytes);
      if (!in.Ok()) break;
      StrCpyS(text, room, u"Mac: ");
      for (UINT8 byte : mac) {
        CHAR16 digits[3] = {};
        UnicodeSPrint(digits, 3, u"%02x", byte);
        StrCatS(text, room, digits);
      }
      break;
    }
    case MSG_IPV4_DP: {
      in.Skip(kIpv4Addresses);
      const UINT16 localPort = in.U16();
      if (in.Ok()) UnicodeSPrint(text, room, u"Network IPv4 Device %d", localPort);
      break;
    }
    case MSG_IPV6_DP: {
      in.Skip(kIpv6Addresses);
      const UINT16 localPort = in.U16();
      if (in.Ok()) UnicodeSPrint(text, room, u"Network IPv6 Device %d", localPort);
      break;
    }
    case MSG_UART_DP: {
      in.U32();
      const UINT64 baudRate = in.U64();
      if (in.Ok()) UnicodeSPrint(text, room, u"UART Device (Baud Rate: %ld)", baudRate);
      break;
    }
    case MSG_USB_CLASS_DP:
      UsbClassText(in, text, room);
      break;
    case MSG_DEVICE_LOGICAL_UNIT_DP: {
      const UINT8 lun = in.U8();
      if (in.Ok()) UnicodeSPrint(text, room, u"USB Logical Device %d", lun);
      break;
    }
    case MSG_SATA_DP: {
      const UINT16 hbaPort = in.U16();
      if (in.Ok()) UnicodeSPrint(text, room, u"USB SATA Device %d", hbaPort);
      break;
    }
    case MSG_ISCSI_DP: {
      in.U16();  // network protocol
      in.U16();  // login options
      const UINT64 lun = in.U64();
      if (in.Ok()) UnicodeSPrint(text, room, u"USB iSCSI Device %ld", lun);
      break;
    }
    default:
      return false;
  }
  if (text[0] == 0) return false;  // a node too short for its fields
  StrCpyS(port, capacity, text);
  return true;
}

const EFI_DEVICE_PATH_PROTOCOL *HandlePath(const BBS_TABLE &entry) {
  const auto handle = reinterpret_cast<EFI_HANDLE>(UINTN{entry.IBV1} | UINTN{entry.IBV2} << 32);
  if (handle == nullptr) return nullptr;
  EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path))))
    return nullptr;
  return path;
}

bool IsDriveNodeOf(const EFI_DEVICE_PATH_PROTOCOL *node, const BBS_TABLE &entry) {
  if (node->Type != BBS_DEVICE_PATH || node->SubType != BBS_LEGACY_DRIVE_DP) return false;
  ByteReader in(node, DevicePathNodeLength(node));
  in.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
  const UINT8 bus = in.U8();
  const UINT8 device = in.U8();
  const UINT8 function = in.U8();
  const UINT8 drive = in.U8();
  return in.Ok() && bus == entry.Bus && device == entry.Device && function == entry.Function &&
         drive == entry.AssignedDriveNumber;
}

// A disk whose BBS entry names no handle is found by the legacy drive node
// its block device carries.
const EFI_DEVICE_PATH_PROTOCOL *BlockDevicePath(const BBS_TABLE &entry) {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiBlockIoProtocolGuid, nullptr, &count, &handles)))
    return nullptr;
  PoolPtr<EFI_HANDLE> owned(handles);
  for (UINTN i = 0; i < count; ++i) {
    EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path))) ||
        path == nullptr)
      continue;
    for (const EFI_DEVICE_PATH_PROTOCOL *node = path; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) {
      if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) break;
      if (IsDriveNodeOf(node, entry)) return path;
    }
  }
  return nullptr;
}

const EFI_DEVICE_PATH_PROTOCOL *DevicePathOf(const BBS_TABLE &entry) {
  const EFI_DEVICE_PATH_PROTOCOL *path = HandlePath(entry);
  if (path != nullptr || entry.DeviceType == static_cast<UINT16>(BbsType::CdRom)) return path;
  return BlockDevicePath(entry);
}

// The board's M.2 slots: the PCI function of each slot's root port and the
// port text that an option ROM puts before the names of its drives.
struct M2Slot {
  BoardCpuKind Kind = BoardCpuKind::Unknown;
  UINT8 Device = 0;
  UINT8 Function = 0;
  const CHAR16 *PortText = nullptr;
};
constexpr M2Slot kM2Slots[] = {
    {BoardCpuKind::Kind1, 0x11, 0, u"P2: "}, {BoardCpuKind::Kind2, 0x01, 1, u"P1: "},
    {BoardCpuKind::Kind2, 0x08, 1, u"P4: "}, {BoardCpuKind::Kind3, 0x01, 6, u"P1: "},
    {BoardCpuKind::Kind3, 0x08, 2, u"P2: "},
};
constexpr CHAR16 kM2Prefix[] = u"M.2: ";
constexpr UINTN kPortTextLength = 4;

BoardCpuKind CpuKind() {
  UINT8 kind = 0;
  if (EFI_ERROR(ReadBoardControllerRegister(&kind, nullptr))) return BoardCpuKind::Unknown;
  return static_cast<BoardCpuKind>(kind);
}

bool IsM2Device(const EFI_DEVICE_PATH_PROTOCOL *path, BoardCpuKind kind) {
  if (path == nullptr) return false;
  for (const EFI_DEVICE_PATH_PROTOCOL *node = path; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) {
    if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return false;
    if (node->Type != HARDWARE_DEVICE_PATH || node->SubType != HW_PCI_DP) continue;
    ByteReader in(node, DevicePathNodeLength(node));
    in.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
    const UINT8 function = in.U8();
    const UINT8 device = in.U8();
    if (!in.Ok()) continue;
    for (const M2Slot &slot : kM2Slots)
      if (slot.Kind == kind && slot.Device == device && slot.Function == function) return true;
  }
  return false;
}

// "M.2: " in place of the slot's port text, or in front of the name.
void MarkM2(CHAR16 *name, UINTN capacity, BoardCpuKind kind) {
  CHAR16 marked[kDevicePathNodeTextCapacity] = {};
  const CHAR16 *rest = name;
  for (const M2Slot &slot : kM2Slots)
    if (slot.Kind == kind && StrnCmp(name, slot.PortText, kPortTextLength) == 0) rest = name + kPortTextLength;
  UnicodeSPrint(marked, kDevicePathNodeTextCapacity, u"%s%s", kM2Prefix, rest);
  StrCpyS(name, capacity, marked);
}

// The option ROM's description, read byte by byte below the first
// megabyte; false when there is none.
bool RomDescription(const BBS_TABLE &entry, CHAR16 *name, UINTN capacity) {
  const UINTN address = (UINTN{entry.DescStringSegment} << kSegmentShift) + entry.DescStringOffset;
  if (address == 0 || capacity == 0) return false;
  UINTN length = 0;
  while (length + 1 < capacity && address + length < kLegacyMemoryEnd) {
    const UINT8 c = MmioRead8(address + length);
    if (c == 0) break;
    name[length++] = c;
  }
  name[length] = 0;
  return length != 0;
}

}  // namespace

void LegacyPortText(const EFI_DEVICE_PATH_PROTOCOL *path, std::span<const UINT16> identify, CHAR16 *port,
                    UINTN capacity) {
  StrCpyS(port, capacity, u"Unknown");
  if (path == nullptr) return;
  for (const EFI_DEVICE_PATH_PROTOCOL *node = path; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) {
    if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return;
    if (node->Type == MESSAGING_DEVICE_PATH) NodePortText(node, identify, port, capacity);
  }
}

std::span<const UINT16> LegacyDriveIdentify(std::span<const HDD_INFO> hdd, UINT16 bbsIndex) {
  if (bbsIndex == 0) return {};
  const UINTN channel = (bbsIndex - 1u) / 2;
  if (channel >= hdd.size()) return {};
  const UINTN drive = bbsIndex % 2 == 1 ? 0 : 1;
  return std::span<const UINT16>(hdd[channel].IdentifyDrive[drive], kAtaIdentifyWords);
}

void LegacyDeviceName(const BBS_TABLE &entry, UINT16 bbsIndex, std::span<const HDD_INFO> hdd, CHAR16 *name,
                      UINTN capacity) {
  if (name == nullptr || capacity == 0) return;
  const EFI_DEVICE_PATH_PROTOCOL *path = DevicePathOf(entry);
  CHAR16 text[kDevicePathNodeTextCapacity] = {};
  if (!RomDescription(entry, text, kDevicePathNodeTextCapacity)) {
    CHAR16 port[kDevicePathNodeTextCapacity] = {};
    LegacyPortText(path, LegacyDriveIdentify(hdd, bbsIndex), port, kDevicePathNodeTextCapacity);
    CHAR16 type[kDevicePathNodeTextCapacity] = {};
    TypeText(entry.DeviceType, type, kDevicePathNodeTextCapacity);
    UnicodeSPrint(text, kDevicePathNodeTextCapacity, u"%s %s", port, type);
  }
  const BoardCpuKind kind = CpuKind();
  if (kind != BoardCpuKind::Unknown && IsM2Device(path, kind)) MarkM2(text, kDevicePathNodeTextCapacity, kind);
  UINT64 megabytes = 0;
  if (MediaSizeInMegabytes(path, &megabytes)) {
    TrimTrailingBlanks(text);
    CHAR16 sized[kDevicePathNodeTextCapacity] = {};
    UnicodeSPrint(sized, kDevicePathNodeTextCapacity, u"%s (%ldMB) ", text, megabytes);
    StrCpyS(text, kDevicePathNodeTextCapacity, sized);
  }
  StrCpyS(name, capacity, text);
}
