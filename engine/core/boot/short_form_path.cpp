#include "engine/core/boot/short_form_path.h"

#include <span>

#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/storage.h"

namespace {

// What identifies a partition in a hard-drive media node.
struct PartitionKey {
  UINT32 Number = 0;
  UINT8 Signature[16] = {};
  UINT8 SignatureType = 0;
  bool Valid = false;
};

constexpr UINTN kHardDriveNodeLength = 42;
constexpr UINTN kPartitionStartAndSize = 16;

PartitionKey KeyOf(const EFI_DEVICE_PATH_PROTOCOL *node) {
  PartitionKey key;
  if (node->Type != MEDIA_DEVICE_PATH || node->SubType != MEDIA_HARDDRIVE_DP ||
      DevicePathNodeLength(node) < kHardDriveNodeLength)
    return key;
  ByteReader in(node, DevicePathNodeLength(node));
  in.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
  key.Number = in.U32();
  in.Skip(kPartitionStartAndSize);
  const std::span<const UINT8> signature = in.Take(sizeof(key.Signature));
  in.U8();  // partition format
  key.SignatureType = in.U8();
  if (!in.Ok()) return key;
  CopyMem(key.Signature, signature.data(), sizeof(key.Signature));
  key.Valid = true;
  return key;
}

bool SameKey(const PartitionKey &a, const PartitionKey &b) {
  return a.Valid && b.Valid && a.Number == b.Number && a.SignatureType == b.SignatureType &&
         CompareMem(a.Signature, b.Signature, sizeof(a.Signature)) == 0;
}

const EFI_DEVICE_PATH_PROTOCOL *LastNode(const EFI_DEVICE_PATH_PROTOCOL *path) {
  const EFI_DEVICE_PATH_PROTOCOL *last = nullptr;
  for (const EFI_DEVICE_PATH_PROTOCOL *node = path; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) {
    if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return nullptr;
    last = node;
  }
  return last;
}

}  // namespace

bool IsShortFormHardDrivePath(const EFI_DEVICE_PATH_PROTOCOL *path) {
  return path != nullptr && path->Type == MEDIA_DEVICE_PATH && path->SubType == MEDIA_HARDDRIVE_DP;
}

PoolPtr<EFI_DEVICE_PATH_PROTOCOL> ExpandShortFormHardDrivePath(const EFI_DEVICE_PATH_PROTOCOL *path) {
  if (!IsShortFormHardDrivePath(path)) return {};
  const PartitionKey wanted = KeyOf(path);
  if (!wanted.Valid) return {};
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiBlockIoProtocolGuid, nullptr, &count, &handles))) return {};
  PoolPtr<EFI_HANDLE> owned(handles);
  for (UINTN i = 0; i < count; ++i) {
    EFI_BLOCK_IO_PROTOCOL *blockIo = nullptr;
    EFI_DEVICE_PATH_PROTOCOL *partition = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiBlockIoProtocolGuid, reinterpret_cast<void **>(&blockIo))) ||
        blockIo == nullptr || blockIo->Media == nullptr || !blockIo->Media->LogicalPartition)
      continue;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&partition))))
      continue;
    const EFI_DEVICE_PATH_PROTOCOL *last = LastNode(partition);
    if (last == nullptr || !SameKey(wanted, KeyOf(last))) continue;
    const UINTN head = GetDevicePathSize(partition) - sizeof(EFI_DEVICE_PATH_PROTOCOL);
    const EFI_DEVICE_PATH_PROTOCOL *rest = NextDevicePathNode(path);
    const UINTN tail = GetDevicePathSize(rest);
    PoolPtr<UINT8> expanded(static_cast<UINT8 *>(AllocatePool(head + tail)));
    if (!expanded) return {};
    CopyMem(expanded.get(), partition, head);
    CopyMem(expanded.get() + head, rest, tail);
    return PoolPtr<EFI_DEVICE_PATH_PROTOCOL>(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(expanded.release()));
  }
  return {};
}
