// Listing the storage handles and reading the file systems' labels.
#include "ui/runtime/files/volume_maps.h"

#include "platform/memory.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/file_system.h"
#include "platform/uefi/protocols/image.h"

namespace {

void ListHandles(const EFI_GUID &protocol, HandleList &list) {
  list.Count = 0;
  if (gBS->LocateHandleBuffer(ByProtocol, &protocol, nullptr, &list.Count, list.Handles.out()) != EFI_SUCCESS) {
    list.Handles.reset();
    list.Count = 0;
  }
}

// The volume's label, read at the size the first call reports.
PoolPtr<CHAR16> ReadLabel(EFI_HANDLE handle) {
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *fileSystem = nullptr;
  if (gBS->HandleProtocol(handle, &gEfiSimpleFileSystemProtocolGuid, reinterpret_cast<void **>(&fileSystem)) !=
          EFI_SUCCESS ||
      fileSystem == nullptr)
    return {};
  EFI_FILE_PROTOCOL *root = nullptr;
  if (fileSystem->OpenVolume(fileSystem, &root) != EFI_SUCCESS || root == nullptr) return {};
  PoolPtr<CHAR16> label;
  UINTN size = 0;
  if (root->GetInfo(root, &gEfiFileSystemInfoGuid, &size, nullptr) == EFI_BUFFER_TOO_SMALL &&
      size > offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel)) {
    PoolPtr<UINT8> buffer = PoolPtr<UINT8>::AllocateZero(size + sizeof(CHAR16));
    if (buffer && root->GetInfo(root, &gEfiFileSystemInfoGuid, &size, buffer.get()) == EFI_SUCCESS) {
      const UINTN characters = (size - offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel)) / sizeof(CHAR16);
      label = PoolPtr<CHAR16>::AllocateZero((characters + 1) * sizeof(CHAR16));
      if (label)
        CopyMem(label.get(), buffer.get() + offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel), characters * sizeof(CHAR16));
    }
  }
  root->Close(root);
  return label;
}

CHAR16 Fold(CHAR16 c) { return c == u'_' ? u' ' : CharToUpper(c); }

}  // namespace

void VolumeMaps::ClearLabels() {
  for (UINTN i = 0; i < LabelCount; ++i) FreePoolAndNull(Labels[i]);
  FreePoolAndNull(Labels);
  LabelCount = 0;
}

void RefreshVolumeMaps(VolumeMaps &maps) {
  maps.ClearLabels();
  ListHandles(gEfiBlockIoProtocolGuid, maps.BlockIo);
  ListHandles(gEfiFirmwareVolume2ProtocolGuid, maps.FirmwareVolumes);
  ListHandles(gEfiLoadFileProtocolGuid, maps.LoadFile);
  ListHandles(gEfiSimpleFileSystemProtocolGuid, maps.FileSystems);
  if (maps.FileSystems.Count == 0) return;
  maps.Labels = static_cast<CHAR16 **>(AllocateZeroPool(maps.FileSystems.Count * sizeof(CHAR16 *)));
  if (maps.Labels == nullptr) return;
  maps.LabelCount = maps.FileSystems.Count;
  for (UINTN i = 0; i < maps.LabelCount; ++i) maps.Labels[i] = ReadLabel(maps.FileSystems.Handles[i]).release();
}

INTN FindVolumeByLabel(const VolumeMaps &maps, const CHAR8 *name, UINTN nameLength) {
  if (nameLength == 0) return -1;
  for (UINTN i = 0; i < maps.LabelCount; ++i) {
    const CHAR16 *label = maps.Labels[i];
    if (label == nullptr || StrLen(label) != nameLength) continue;
    bool same = true;
    for (UINTN c = 0; c < nameLength && same; ++c) same = Fold(static_cast<CHAR16>(name[c])) == Fold(label[c]);
    if (same) return static_cast<INTN>(i);
  }
  return -1;
}
