// Copying the image to USB volumes.
#include "update/net/usb_copy.h"

#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/file_system.h"

namespace {

constexpr UINT8 kAcpiDeviceSubtype = 0x01;

struct NodeKind {
  UINT8 Type;
  UINT8 SubType;
};
// A controller on the root bridge and a USB port below it; what follows
// (hubs, partitions) does not matter.
constexpr NodeKind kUsbVolumePath[] = {
    {ACPI_DEVICE_PATH, kAcpiDeviceSubtype}, {HARDWARE_DEVICE_PATH, HW_PCI_DP}, {MESSAGING_DEVICE_PATH, MSG_USB_DP}};

bool IsUsbVolume(const EFI_DEVICE_PATH_PROTOCOL *path) {
  for (const NodeKind &kind : kUsbVolumePath) {
    if (path == nullptr || IsDevicePathEnd(path) || path->Type != kind.Type || path->SubType != kind.SubType)
      return false;
    path = NextDevicePathNode(path);
  }
  return true;
}

const CHAR16 *LastComponent(const CHAR16 *name) {
  const CHAR16 *last = name;
  for (const CHAR16 *c = name; *c != 0; ++c)
    if (*c == u'\\' || *c == u'/') last = c + 1;
  return last;
}

bool IsCapsuleName(const CHAR16 *name) {
  UINTN length = 0;
  while (name[length] != 0) ++length;
  if (length <= 4) return false;
  const CHAR16 *suffix = name + length - 4;
  return (suffix[0] == u'.' && suffix[1] == u'c' && suffix[2] == u'a' && suffix[3] == u'p') ||
         (suffix[0] == u'.' && suffix[1] == u'C' && suffix[2] == u'A' && suffix[3] == u'P');
}

// Cuts a file that was longer before to the length just written.
EFI_STATUS SetLength(EFI_FILE_PROTOCOL *file, UINT64 length) {
  UINTN size = 0;
  EFI_STATUS status = file->GetInfo(file, &gEfiFileInfoGuid, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_DEVICE_ERROR;
  PoolPtr<EFI_FILE_INFO> info = PoolPtr<EFI_FILE_INFO>::AllocateZero(size);
  if (!info) return EFI_OUT_OF_RESOURCES;
  status = file->GetInfo(file, &gEfiFileInfoGuid, &size, info.get());
  if (EFI_ERROR(status) || info->FileSize == length) return status;
  info->FileSize = length;
  return file->SetInfo(file, &gEfiFileInfoGuid, size, info.get());
}

EFI_STATUS WriteTo(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *volume, const CHAR16 *name, const void *data, UINTN size) {
  EFI_FILE_PROTOCOL *root = nullptr;
  EFI_STATUS status = volume->OpenVolume(volume, &root);
  if (EFI_ERROR(status)) return status;
  EFI_FILE_PROTOCOL *file = nullptr;
  status = root->Open(root, &file, name, EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0);
  if (!EFI_ERROR(status)) {
    UINTN written = size;
    status = file->Write(file, &written, data);
    if (!EFI_ERROR(status) && written != size) status = EFI_VOLUME_FULL;
    if (!EFI_ERROR(status)) status = SetLength(file, size);
    const EFI_STATUS closed = file->Close(file);
    if (!EFI_ERROR(status)) status = closed;
  }
  root->Close(root);
  return status;
}

}  // namespace

EFI_STATUS CopyFileToUSB(HttpSession *session, BOOLEAN unzipped, const CHAR16 *fileName) {
  if (session == nullptr || fileName == nullptr) return EFI_INVALID_PARAMETER;
  const CHAR16 *name = LastComponent(fileName);
  if (!IsCapsuleName(name)) return EFI_UNSUPPORTED;
  const void *data = unzipped ? session->Rom : session->ZipBuffer;
  const UINTN size = unzipped ? session->RomSize : session->ZipSize;
  if (data == nullptr || size == 0) return EFI_NOT_READY;
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  EFI_STATUS status =
      gBS->LocateHandleBuffer(ByProtocol, &gEfiSimpleFileSystemProtocolGuid, nullptr, &count, handles.out());
  if (EFI_ERROR(status)) return status;
  for (UINTN i = 0; i < count; ++i) {
    EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *volume = nullptr;
    EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
    if (EFI_ERROR(
            gBS->HandleProtocol(handles[i], &gEfiSimpleFileSystemProtocolGuid, reinterpret_cast<void **>(&volume))))
      continue;
    status = gBS->HandleProtocol(handles[i], &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path));
    if (EFI_ERROR(status) || !IsUsbVolume(path)) continue;
    status = WriteTo(volume, name, data, size);
  }
  return status;
}
