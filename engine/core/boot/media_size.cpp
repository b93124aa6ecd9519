#include "engine/core/boot/media_size.h"

#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/storage.h"

namespace {

constexpr UINT8 MSG_ATAPI_DP = 0x01;
constexpr UINT32 kUnknownBlockSize = 0xFFFF;
constexpr UINT32 kMegabyteShift = 20;

// The whole disk under a block device: shorten the path while the media
// is a partition.
EFI_BLOCK_IO_PROTOCOL *WholeDiskBlockIo(const EFI_DEVICE_PATH_PROTOCOL *path) {
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> copy(DuplicateDevicePath(path));
  if (!copy) return nullptr;
  EFI_BLOCK_IO_PROTOCOL *found = nullptr;
  for (;;) {
    EFI_DEVICE_PATH_PROTOCOL *rest = copy.get();
    EFI_HANDLE handle = nullptr;
    if (EFI_ERROR(gBS->LocateDevicePath(&gEfiBlockIoProtocolGuid, &rest, &handle))) return found;
    EFI_BLOCK_IO_PROTOCOL *blockIo = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiBlockIoProtocolGuid, reinterpret_cast<void **>(&blockIo))) ||
        blockIo == nullptr || blockIo->Media == nullptr)
      return found;
    found = blockIo;
    if (!blockIo->Media->LogicalPartition) return found;
    // Cut the path just before the node where the partition's device ends.
    const auto *start = reinterpret_cast<UINT8 *>(copy.get());
    auto *cut = reinterpret_cast<UINT8 *>(rest);
    EFI_DEVICE_PATH_PROTOCOL *last = nullptr;
    for (EFI_DEVICE_PATH_PROTOCOL *node = copy.get(); reinterpret_cast<UINT8 *>(node) < cut && !IsDevicePathEnd(node);
         node = const_cast<EFI_DEVICE_PATH_PROTOCOL *>(NextDevicePathNode(node)))
      last = node;
    if (last == nullptr || reinterpret_cast<UINT8 *>(last) == start) return found;
    last->Type = END_DEVICE_PATH_TYPE;
    last->SubType = END_ENTIRE_DEVICE_PATH_SUBTYPE;
    last->Length[0] = sizeof(EFI_DEVICE_PATH_PROTOCOL);
    last->Length[1] = 0;
  }
}

bool HasSizedDeviceNode(const EFI_DEVICE_PATH_PROTOCOL *path) {
  for (const EFI_DEVICE_PATH_PROTOCOL *node = path; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) {
    if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return false;
    if (node->Type == MESSAGING_DEVICE_PATH &&
        (node->SubType == MSG_ATAPI_DP || node->SubType == MSG_USB_DP || node->SubType == MSG_SATA_DP))
      return true;
    if (node->Type == BBS_DEVICE_PATH && node->SubType == BBS_LEGACY_DRIVE_DP) return true;
  }
  return false;
}

}  // namespace

bool MediaSizeInMegabytes(const EFI_DEVICE_PATH_PROTOCOL *path, UINT64 *megabytes) {
  if (path == nullptr || megabytes == nullptr || !HasSizedDeviceNode(path)) return false;
  EFI_BLOCK_IO_PROTOCOL *disk = WholeDiskBlockIo(path);
  if (disk == nullptr || !disk->Media->MediaPresent || disk->Media->BlockSize == kUnknownBlockSize) return false;
  *megabytes = UINT64{disk->Media->BlockSize} * (disk->Media->LastBlock + 1) >> kMegabyteShift;
  return true;
}

void TrimTrailingBlanks(CHAR16 *text) {
  UINTN length = StrLen(text);
  while (length > 0 && text[length - 1] == u' ') text[--length] = 0;
}
