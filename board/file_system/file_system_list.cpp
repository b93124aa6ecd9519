#include "board/file_system/file_system_list.h"

#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/file_system.h"

FileSystemList gFileSystemList;

namespace {

// The work buffer every name is formatted into, in characters.
constexpr UINTN kNameChars = 100;
// EFI_FILE_SYSTEM_INFO with a label of up to 14 characters; a longer
// label does not fit, and the volume keeps its plain name.
constexpr UINTN kSystemInfoBytes = 66;
constexpr UINTN kMiBShift = 20;

template <typename T>
T *NewArray(UINT64 count) {
  return static_cast<T *>(AllocateZeroPool(static_cast<UINTN>(count) * sizeof(T)));
}

void FreeStrings(CHAR16 **&strings, UINT64 count) {
  if (strings != nullptr) {
    for (UINT64 index = 0; index < count; ++index) FreePoolAndNull(strings[index]);
  }
  FreePoolAndNull(strings);
}

// A USB stick is PCI, USB (hubs), partition: the walk ends on the first
// messaging node that is not USB, and a CD-ROM never counts.
bool IsUsbVolume(EFI_HANDLE handle) {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, &interface)) || interface == nullptr) {
    return false;
  }
  bool usb = false;
  for (auto *node = static_cast<const EFI_DEVICE_PATH_PROTOCOL *>(interface);
       !IsDevicePathEnd(node) && DevicePathNodeLength(node) >= sizeof(EFI_DEVICE_PATH_PROTOCOL);
       node = NextDevicePathNode(node)) {
    if (node->Type == MESSAGING_DEVICE_PATH) {
      if (node->SubType != MSG_USB_DP) break;
      usb = true;
    } else if (node->Type == MEDIA_DEVICE_PATH && node->SubType == MEDIA_CDROM_DP) {
      return false;
    }
  }
  return usb;
}

// The volume's size in bytes; false when its root or its information
// cannot be read.
bool ReadVolumeSize(EFI_HANDLE handle, UINT64 &size) {
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *fileSystem = nullptr;
  if (EFI_ERROR(gBS->OpenProtocol(handle, &gEfiSimpleFileSystemProtocolGuid, reinterpret_cast<void **>(&fileSystem),
                                  gImageHandle, nullptr, EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL)) ||
      fileSystem == nullptr) {
    return false;
  }
  bool read = false;
  EFI_FILE_PROTOCOL *root = nullptr;
  if (!EFI_ERROR(fileSystem->OpenVolume(fileSystem, &root)) && root != nullptr) {
    PoolPtr<EFI_FILE_SYSTEM_INFO> info = PoolPtr<EFI_FILE_SYSTEM_INFO>::AllocateZero(kSystemInfoBytes);
    UINTN infoSize = kSystemInfoBytes;
    if (info && !EFI_ERROR(root->GetInfo(root, &gEfiFileSystemInfoGuid, &infoSize, info.get()))) {
      size = info->VolumeSize;
      read = true;
    }
    root->Close(root);
  }
  gBS->CloseProtocol(handle, &gEfiSimpleFileSystemProtocolGuid, gImageHandle, nullptr);
  return read;
}

bool AllocateArrays(FileSystemList &list) {
  list.Names = NewArray<CHAR16 *>(list.VolumeCount);
  list.SizedNames = NewArray<CHAR16 *>(list.VolumeCount);
  if (list.Names == nullptr || list.SizedNames == nullptr) return false;
  if (list.UsbCount == 0) return true;
  list.UsbNames = NewArray<CHAR16 *>(list.UsbCount);
  list.UsbSizedNames = NewArray<CHAR16 *>(list.UsbCount);
  list.UsbVolumeIndex = NewArray<UINT64>(list.UsbCount);
  return list.UsbNames != nullptr && list.UsbSizedNames != nullptr && list.UsbVolumeIndex != nullptr;
}

void NameVolumes(FileSystemList &list) {
  CHAR16 work[kNameChars] = {};
  UINT64 usb = 0;
  for (UINT64 volume = 0; volume < list.VolumeCount; ++volume) {
    UnicodeSPrint(work, kNameChars, u"fs%d:\\", static_cast<INT32>(volume));
    list.Names[volume] = StrDuplicate(work);
    const bool isUsb = list.IsUsb[volume] != 0 && usb < list.UsbCount;
    if (isUsb) {
      list.UsbNames[usb] = StrDuplicate(work);
      list.UsbVolumeIndex[usb] = volume;
    }
    UINT64 bytes = 0;
    const bool sized = ReadVolumeSize(list.Handles[volume], bytes);
    if (sized)
      UnicodeSPrint(work, kNameChars, u"fs%d:\\ [%d MB]", static_cast<INT32>(volume),
                    static_cast<INT32>(bytes >> kMiBShift));
    list.SizedNames[volume] = StrDuplicate(work);
    if (!isUsb) continue;
    if (sized)
      UnicodeSPrint(work, kNameChars, u"fs%d:\\ [%s %d MB]", static_cast<INT32>(usb), u"USB",
                    static_cast<INT32>(bytes >> kMiBShift));
    list.UsbSizedNames[usb] = StrDuplicate(work);
    ++usb;
  }
}

void ReleaseArrays(FileSystemList &list) {
  FreeStrings(list.Names, list.VolumeCount);
  FreeStrings(list.SizedNames, list.VolumeCount);
  FreeStrings(list.UsbNames, list.UsbCount);
  FreeStrings(list.UsbSizedNames, list.UsbCount);
  FreePoolAndNull(list.UsbVolumeIndex);
  FreePoolAndNull(list.IsUsb);
  FreePoolAndNull(list.Handles);
  list.VolumeCount = 0;
  list.UsbCount = 0;
}

}  // namespace

bool BuildFileSystemList(FileSystemList &list) {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiSimpleFileSystemProtocolGuid, nullptr, &count, &handles)) ||
      handles == nullptr || count == 0) {
    if (handles != nullptr) gBS->FreePool(handles);
    return false;
  }
  list.Handles = static_cast<EFI_HANDLE *>(AllocateCopyPool(count * sizeof(EFI_HANDLE), handles));
  gBS->FreePool(handles);
  if (list.Handles == nullptr) return false;
  list.VolumeCount = count;
  list.IsUsb = NewArray<UINT8>(count);
  if (list.IsUsb == nullptr) {
    ReleaseArrays(list);
    return false;
  }
  for (UINTN volume = 0; volume < count; ++volume) {
    list.IsUsb[volume] = IsUsbVolume(list.Handles[volume]) ? 1 : 0;
    list.UsbCount += list.IsUsb[volume];
  }
  if (!AllocateArrays(list)) {
    ReleaseArrays(list);
    return false;
  }
  NameVolumes(list);
  return true;
}

EFI_STATUS RefreshFileSystemList() {
  // Whoever used the list last has released it; what is left is dropped.
  gFileSystemList = FileSystemList{};
  return BuildFileSystemList(gFileSystemList) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

void ReleaseFileSystemList(FileSystemList &list) { ReleaseArrays(list); }

EFI_STATUS FreeFileSystemList() {
  ReleaseArrays(gFileSystemList);
  return EFI_SUCCESS;
}

void TrimCharFromString(CHAR16 *text, CHAR16 c) {
  if (text == nullptr) return;
  UINTN length = StrLen(text);
  UINTN start = 0;
  while (start < length && text[start] == c) ++start;
  while (length > start && text[length - 1] == c) --length;
  for (UINTN index = start; index < length; ++index) text[index - start] = text[index];
  text[length - start] = 0;
}

UINT64 ParseFileSystemIndex(const CHAR16 *path) {
  if (path == nullptr) return 0;
  constexpr UINTN kPrefixChars = 32;
  CHAR16 prefix[kPrefixChars] = {};
  UINTN length = 0;
  while (path[length] != 0 && path[length] != u':' && length + 1 < kPrefixChars) {
    prefix[length] = path[length];
    ++length;
  }
  TrimCharFromString(prefix, u'f');
  TrimCharFromString(prefix, u's');
  const CHAR16 *digit = prefix;
  while (*digit == u' ') ++digit;
  UINT64 value = 0;
  constexpr UINT64 kAllOnes = ~0ULL;
  constexpr UINT64 kBase = 10;
  for (; *digit >= u'0' && *digit <= u'9'; ++digit) {
    const UINT64 add = static_cast<UINT64>(*digit - u'0');
    if (value > (kAllOnes - add) / kBase) return kAllOnes;
    value = value * kBase + add;
  }
  return value;
}
