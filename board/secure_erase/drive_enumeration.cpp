#include "board/secure_erase/drive_enumeration.h"

#include <iterator>
#include <span>

#include "board/secure_erase/ata_security.h"
#include "board/secure_erase/identify_data.h"
#include "board/secure_erase/nvme_commands.h"
#include "engine/core/util/debug.h"
#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "ui/runtime/timing/processor_id.h"

namespace {

constexpr CHAR16 kNvmePortText[] = u"M2";
constexpr CHAR16 kM2PortText[] = u"M.2";

// The PCI functions of the M.2 socket's SATA port, by processor family.
struct PciFunction {
  UINT8 Device = 0;
  UINT8 Function = 0;
};
constexpr PciFunction kFamily17M2Ports[] = {{0x08, 0x01}, {0x01, 0x01}};
constexpr PciFunction kOtherM2Port = {0x11, 0x00};

#pragma pack(push, 1)
struct PciDevicePathNode {
  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT8 Function;
  UINT8 Device;
};
#pragma pack(pop)
static_assert(sizeof(PciDevicePathNode) == 6);

// Pool identify buffers for one controller.
struct NvmeIdentifyBuffers {
  PoolPtr<UINT8> Controller = PoolPtr<UINT8>::AllocateZero(kNvmeIdentifyBytes);
  PoolPtr<UINT8> Namespace = PoolPtr<UINT8>::AllocateZero(kNvmeIdentifyBytes);
  bool Ok() const { return Controller && Namespace; }
};

std::span<const UINT8> Bytes(const PoolPtr<UINT8> &buffer) {
  return std::span<const UINT8>(buffer.get(), kNvmeIdentifyBytes);
}

std::optional<PciFunction> FirstPciNode(const EFI_DEVICE_PATH_PROTOCOL *path) {
  for (const EFI_DEVICE_PATH_PROTOCOL *node = path; node != nullptr && !IsDevicePathEnd(node);
       node = NextDevicePathNode(node)) {
    if (node->Type != HARDWARE_DEVICE_PATH || node->SubType != HW_PCI_DP) continue;
    if (DevicePathNodeLength(node) < sizeof(PciDevicePathNode)) return std::nullopt;
    const auto *pci = reinterpret_cast<const PciDevicePathNode *>(node);
    return PciFunction{pci->Device, pci->Function};
  }
  return std::nullopt;
}

bool Same(const PciFunction &a, const PciFunction &b) { return a.Device == b.Device && a.Function == b.Function; }

bool IsM2Port(const EFI_DEVICE_PATH_PROTOCOL *path) {
  const std::optional<PciFunction> node = FirstPciNode(path);
  if (!node) return false;
  if (GetCpuFamilyCode() == CpuFamily::Family17) {
    for (const PciFunction &port : kFamily17M2Ports)
      if (Same(*node, port)) return true;
    return false;
  }
  return Same(*node, kOtherM2Port);
}

// False when the walk of every controller must stop.
bool AddNvmeNamespace(ErasableDriveList &list, EFI_HANDLE controller, EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *passThru,
                      UINT32 namespaceId, NvmeIdentifyBuffers &buffers) {
  if (EFI_ERROR(NvmeIdentify(passThru, namespaceId, NvmeIdentifyKind::Controller, buffers.Controller.get())) &&
      EFI_ERROR(NvmeIdentify(passThru, 0, NvmeIdentifyKind::Controller, buffers.Controller.get())))
    return false;
  if (EFI_ERROR(NvmeIdentify(passThru, namespaceId, NvmeIdentifyKind::Namespace, buffers.Namespace.get())))
    return false;
  const std::optional<NvmeControllerIdentity> identity = ParseNvmeControllerIdentify(Bytes(buffers.Controller));
  const std::optional<UINT64> bytes = ParseNvmeNamespaceBytes(Bytes(buffers.Namespace));
  // An inactive namespace identifies as all zeros: it holds no drive.
  if (!identity || !bytes || *bytes == 0) return true;
  ErasableDrive *drive = list.Append();
  if (drive == nullptr) return false;
  drive->IsNvme = true;
  StrCpyS(drive->Port, std::size(drive->Port), kNvmePortText);
  StrCpyS(drive->Name, std::size(drive->Name), identity->Model);
  SetDriveCapacity(*drive, *bytes);
  drive->AdminCommands = identity->AdminCommands;
  drive->FormatAttributes = identity->FormatAttributes;
  drive->EraseSupport = NvmeSecureEraseSupport(controller, identity->AdminCommands, identity->FormatAttributes);
  drive->Status = drive->EraseSupport != NvmeEraseSupport::None ? DriveStatus::Ready : DriveStatus::NotSupported;
  drive->NamespaceId = namespaceId;
  drive->PassThru = passThru;
  DebugTrace(0, "Foyer: secure erase lists NVMe %a namespace %d, %s, erase kind %d\n", identity->Serial, namespaceId,
             drive->Capacity, static_cast<UINT32>(drive->EraseSupport));
  return true;
}

// False when the walk of every controller must stop.
bool AddNvmeController(ErasableDriveList &list, EFI_HANDLE controller) {
  void *path = nullptr;
  EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *passThru = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(controller, &gEfiDevicePathProtocolGuid, &path))) return true;
  if (EFI_ERROR(
          gBS->HandleProtocol(controller, &gEfiNvmExpressPassThruProtocolGuid, reinterpret_cast<void **>(&passThru))) ||
      passThru == nullptr)
    return true;
  NvmeIdentifyBuffers buffers;
  if (!buffers.Ok()) return false;
  UINT32 namespaceId = kNvmeAllNamespaces;
  for (;;) {
    const EFI_STATUS status = passThru->GetNextNamespace(passThru, &namespaceId);
    if (status == EFI_NOT_FOUND) return true;
    if (EFI_ERROR(status)) return false;
    if (!AddNvmeNamespace(list, controller, passThru, namespaceId, buffers)) return false;
  }
}

void EnumerateNvmeDrives(ErasableDriveList &list) {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gBoardNvmeControllerProtocolGuid, nullptr, &count, handles.out())))
    return;
  for (UINTN i = 0; i < count; ++i)
    if (!AddNvmeController(list, handles[i])) return;
}

void AddSataDrive(ErasableDriveList &list, BoardSataDevice *device) {
  const std::optional<AtaIdentity> identity = ReadSataIdentity(device);
  if (!identity || !identity->SolidState) return;
  ErasableDrive *drive = list.Append();
  if (drive == nullptr) return;
  drive->Sata = device;
  SataPortText(*device, drive->Port);
  StrCpyS(drive->Name, std::size(drive->Name), identity->Name);
  drive->Security = identity->Security;
  drive->EraseTime = identity->EraseTime;
  drive->Status = SataDriveStatus(identity->Security);
  SetDriveCapacity(*drive, identity->Bytes);
  DebugTrace(0, "Foyer: secure erase lists SATA port %d, %s, %s\n", device->PortNumber, drive->Capacity,
             DriveStatusText(drive->Status));
}

void EnumerateSataDrives(ErasableDriveList &list) {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gBoardSataControllerProtocolGuid, nullptr, &count, handles.out())))
    return;
  for (UINTN i = 0; i < count; ++i) {
    BoardSataControllerProtocol *controller = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gBoardSataControllerProtocolGuid,
                                      reinterpret_cast<void **>(&controller))) ||
        controller == nullptr)
      continue;
    for (BoardSataDevice *device = controller->FirstDevice; device != nullptr; device = device->Next) {
      if (device->Kind != SataDeviceKind::AtaDisk || device->State != SataDeviceState::Ready) continue;
      AddSataDrive(list, device);
    }
  }
}

}  // namespace

void SataPortText(const BoardSataDevice &device, CHAR16 (&text)[kDrivePortChars + 1]) {
  if (IsM2Port(device.DevicePath)) {
    StrCpyS(text, std::size(text), kM2PortText);
    return;
  }
  UnicodeSPrint(text, std::size(text), u"P%d", static_cast<UINT32>(device.PortNumber) + 1);
}

void EnumerateErasableDrives(ErasableDriveList &list) {
  list.Clear();
  EnumerateNvmeDrives(list);
  EnumerateSataDrives(list);
}
