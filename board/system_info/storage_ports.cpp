#include "board/system_info/storage_ports.h"

#include "board/system_info/drive_identity.h"
#include "board/system_info/system_info.h"
#include "engine/core/util/debug.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_info.h"
#include "platform/uefi/protocols/disk_info.h"
#include "platform/uefi/protocols/pci_root_bridge_io.h"
#include "ui/runtime/timing/processor_id.h"

namespace {

struct PortRecord {
  CHAR16 Line[kStoragePortLineChars] = {};
};

PortRecord *gPortRecords = nullptr;

struct PciLocation {
  UINT8 Bus = 0;
  UINT8 Device = 0;
  UINT8 Function = 0;
};

// The processors whose SATA controller this board knows, by CPUID leaf
// 0x80000001: EAX without model and stepping, and the package type.
constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
constexpr UINT32 kSignatureMask = 0x0FFF0F00;
constexpr UINT32 kPackageTypeShift = 28;
constexpr UINT32 kDesktopPackage = 2;

struct ControllerRow {
  UINT32 Signature = 0;
  PciLocation Controller;  // the processor's own SATA controller, or its bridge
  bool BehindBridge = false;
  UINT8 ControllerFunction = 0;  // on the bridge's secondary bus, device 0
  UINT32 M2Port = 0;             // the AHCI port wired to the M.2 socket
};
constexpr ControllerRow kControllerRows[] = {
    {0x00660F00, {0, 0x11, 0}, false, 0, 1},
    {0x00800F00, {0, 0x08, 1}, true, 2, 3},
    {0x00810F00, {0, 0x08, 2}, true, 0, 1},
};

// The chipset's root-port bridge, by the index its protocol reports.
constexpr PciLocation kChipsetBridges[] = {
    {0, 2, 1}, {0, 2, 2}, {0, 2, 3}, {0, 2, 4}, {0, 2, 5}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3},
    {0, 1, 4}, {0, 1, 5}, {0, 1, 6}, {0, 1, 7}, {0, 3, 1}, {0, 3, 2}, {0, 3, 3}, {0, 3, 4},
};
constexpr UINTN kChipsetBridgeCount = sizeof(kChipsetBridges) / sizeof(kChipsetBridges[0]);
constexpr UINT8 kChipsetSataFunction = 1;

// The chipset SATA controllers the board's port numbering fits.
constexpr UINT32 kChipsetSataIds[] = {0x43B01022, 0x43B11022, 0x43B21022, 0x43B31022, 0x43C61022};

constexpr UINTN kConfigurationBase = 0xF8000000;
constexpr UINT8 kSecondaryBusRegister = 0x19;
constexpr UINT8 kSubclassRegister = 0x0A;

enum class SataMode : UINT8 { Ide = 1, Raid = 4 };
// In IDE mode the board's second and third connectors sit on swapped
// channel slots, and function 5 carries ports 5 to 8.
constexpr UINT32 kIdeUpperFunction = 5;
constexpr UINT32 kIdeUpperPortOffset = 4;

constexpr UINT64 kBytesPerGigabyte = 1000000000;
constexpr UINT64 kBytesPerTenthGigabyte = 100000000;

UINT8 ReadConfiguration8(const PciLocation &at, UINT8 reg) {
  return MmioRead8(kConfigurationBase + (UINTN{at.Bus} << 20 | UINTN{at.Device} << 15 | UINTN{at.Function} << 12) +
                   reg);
}

UINT8 SecondaryBus(const PciLocation &bridge) { return ReadConfiguration8(bridge, kSecondaryBusRegister); }

bool ReadSubclass(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL *rootBridge, const PciLocation &at, UINT8 *subclass) {
  *subclass = 0;
  return !EFI_ERROR(rootBridge->Pci.Read(rootBridge, EfiPciWidthUint8,
                                         PciRootBridgeAddress(at.Bus, at.Device, at.Function, kSubclassRegister), 1,
                                         subclass));
}

void WriteLine(UINT8 port, const CHAR16 *label, UINT32 labelNumber, const CHAR16 *format, const CHAR8 *model,
               UINT64 bytes) {
  CHAR16 *line = gPortRecords[port].Line;
  UINTN used = UnicodeSPrint(line, kStoragePortLineChars, u"%s", kLabelColour);
  used += UnicodeSPrint(line + used, kStoragePortLineChars - used, label, labelNumber);
  used += UnicodeSPrint(line + used, kStoragePortLineChars - used, u"%s", kValueColour);
  UnicodeSPrint(line + used, kStoragePortLineChars - used, format, model, static_cast<INT64>(bytes / kBytesPerGigabyte),
                static_cast<INT64>(bytes % kBytesPerGigabyte / kBytesPerTenthGigabyte));
}

void WriteEmptyLine(UINT8 port) {
  if (port == kM2Port)
    WriteLine(port, u"M.2: ", 0, u"N/A", "", 0);
  else
    WriteLine(port, u"SATA6G_%d: ", port + 1u, u"N/A", "", 0);
}

void WriteDriveLine(UINT8 port, const DriveIdentity &drive) {
  if (drive.Packet)
    WriteLine(port, u"SATA6G_%d: ", port + 1u, u"%a ATAPI", drive.Model, 0);
  else if (port == kM2Port)
    WriteLine(port, u"M.2: ", 0, u"%a (%ld.%ldGB)", drive.Model, drive.Bytes);
  else
    WriteLine(port, u"SATA6G_%d: ", port + 1u, u"%a (%ld.%ldGB)", drive.Model, drive.Bytes);
}

const ControllerRow *FindControllerRow() {
  const CpuidResult id = Cpuid(kExtendedSignatureLeaf);
  for (const ControllerRow &row : kControllerRows)
    if ((id.Eax & kSignatureMask) == row.Signature && id.Ebx >> kPackageTypeShift == kDesktopPackage) return &row;
  return nullptr;
}

// The first PCI node of the handle's device path.
bool FindPciNode(EFI_HANDLE handle, PciLocation *node) {
  EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path))))
    return false;
  constexpr UINT16 kPciNodeLength = 6;
  for (const EFI_DEVICE_PATH_PROTOCOL *at = path; at != nullptr && !IsDevicePathEnd(at); at = NextDevicePathNode(at)) {
    if (at->Type != HARDWARE_DEVICE_PATH || at->SubType != HW_PCI_DP) continue;
    if (DevicePathNodeLength(at) < kPciNodeLength) return false;
    const UINT8 *bytes = reinterpret_cast<const UINT8 *>(at);
    node->Function = bytes[4];
    node->Device = bytes[5];
    return true;
  }
  return false;
}

// The chipset's SATA controller behind its root-port bridge, when the
// chipset's protocol confirms one this board's numbering fits.
bool FindChipsetController(PciLocation *controller) {
  CHIPSET_INFO_PROTOCOL *chipset = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gChipsetInfoProtocolGuid, nullptr, reinterpret_cast<void **>(&chipset))) ||
      chipset == nullptr || chipset->Record == nullptr)
    return false;
  const UINT8 index = chipset->Record->BridgeIndex;
  // kNoChipsetBridge is past the table too.
  if (index >= kChipsetBridgeCount) return false;
  bool accepted = false;
  for (UINT32 id : kChipsetSataIds) accepted = accepted || id == chipset->Record->SataId;
  if (!accepted) return false;
  *controller = {SecondaryBus(kChipsetBridges[index]), 0, kChipsetSataFunction};
  return true;
}

enum class Scan { Next, Stop };

Scan AddDrive(EFI_HANDLE handle, const ControllerRow &row, const CpuRecord &chipsetBridge,
              EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL *rootBridge) {
  PciLocation node;
  if (!FindPciNode(handle, &node)) return Scan::Next;

  PciLocation controller;
  const bool onChipset = node.Device == chipsetBridge.Device && node.Function == chipsetBridge.Function;
  if (onChipset) {
    if (!FindChipsetController(&controller)) return Scan::Stop;
  } else {
    if (node.Device != row.Controller.Device || node.Function != row.Controller.Function) return Scan::Next;
    controller =
        row.BehindBridge ? PciLocation{SecondaryBus(row.Controller), 0, row.ControllerFunction} : row.Controller;
  }
  UINT8 subclass = 0;
  if (!ReadSubclass(rootBridge, controller, &subclass)) return Scan::Next;

  EFI_DISK_INFO_PROTOCOL *diskInfo = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDiskInfoProtocolGuid, reinterpret_cast<void **>(&diskInfo))) ||
      diskInfo == nullptr)
    return Scan::Next;
  // A drive that answers no channel (USB, NVMe) has no connector here.
  UINT32 channel = 0;
  UINT32 device = 0;
  if (EFI_ERROR(diskInfo->WhichIde(diskInfo, &channel, &device))) return Scan::Next;

  UINT32 port = 0;
  switch (static_cast<SataMode>(subclass)) {
    case SataMode::Ide:
      port = device + 2 * channel;
      if (port == 1 || port == 2) port = 3 - port;
      if (node.Function == kIdeUpperFunction) port += kIdeUpperPortOffset;
      break;
    case SataMode::Raid:
      port = kM2Port;
      break;
    default:
      port = channel;
      if (!onChipset && port == row.M2Port) port = kM2Port;
      break;
  }
  if (port > kM2Port) return Scan::Next;

  UINT8 identify[kIdentifyDataBytes] = {};
  UINT32 identifySize = sizeof(identify);
  if (EFI_ERROR(diskInfo->Identify(diskInfo, identify, &identifySize))) return Scan::Next;
  DriveIdentity drive;
  if (!ParseDriveIdentity(identify, &drive)) return Scan::Next;
  WriteDriveLine(static_cast<UINT8>(port), drive);
  return Scan::Next;
}

}  // namespace

EFI_STATUS CollectStorageDeviceInfo() {
  if (gPortRecords != nullptr) return EFI_SUCCESS;
  gPortRecords = static_cast<PortRecord *>(AllocateZeroPool(kStoragePortCount * sizeof(PortRecord)));
  if (gPortRecords == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT8 port = 0; port < kStoragePortCount; ++port) WriteEmptyLine(port);

  const ControllerRow *row = FindControllerRow();
  CpuRecord chipsetBridge;
  if (row == nullptr || EFI_ERROR(GetCpuRecord(&chipsetBridge))) {
    DebugTrace(0, "Foyer: storage lines: no SATA controller of this processor\n");
    return EFI_SUCCESS;
  }
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL *rootBridge = nullptr;
  if (EFI_ERROR(
          gBS->LocateProtocol(&gEfiPciRootBridgeIoProtocolGuid, nullptr, reinterpret_cast<void **>(&rootBridge))) ||
      rootBridge == nullptr)
    return EFI_SUCCESS;

  PoolPtr<EFI_HANDLE> handles;
  UINTN count = 0;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiDiskInfoProtocolGuid, nullptr, &count, handles.out())))
    return EFI_SUCCESS;
  for (UINTN i = 0; i < count; ++i)
    if (AddDrive(handles[i], *row, chipsetBridge, rootBridge) == Scan::Stop) break;
  DebugTrace(0, "Foyer: storage lines: %d drives looked at\n", static_cast<int>(count));
  return EFI_SUCCESS;
}

EFI_STATUS GetStoragePortText(UINT8 port, CHAR16 **text) {
  if (gPortRecords == nullptr) return EFI_NOT_READY;
  if (port >= kStoragePortCount || text == nullptr) return EFI_INVALID_PARAMETER;
  *text = gPortRecords[port].Line;
  return EFI_SUCCESS;
}
