// The in-memory volume.
#include "tests/firmware/file_volume.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/file_system.h"

namespace sim {

namespace {

struct OpenFile;

}  // namespace

class FileVolume::Impl {
 public:
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL Protocol{};  // first: This points here
  Machine &machine;
  EFI_HANDLE handle = nullptr;
  std::vector<UINT8> devicePath;
  std::map<std::u16string, std::vector<UINT8>> files;
  size_t open = 0;
  std::u16string label;
  size_t readLimit = SIZE_MAX;

  explicit Impl(Machine &m) : machine(m) {}
};

namespace {

struct OpenFile {
  EFI_FILE_PROTOCOL Protocol{};  // first
  FileVolume::Impl *Volume = nullptr;
  std::u16string Name;  // empty for the root
  UINT64 Position = 0;
};

OpenFile *Self(EFI_FILE_PROTOCOL *file) { return reinterpret_cast<OpenFile *>(file); }

EFI_FILE_PROTOCOL *NewHandle(FileVolume::Impl *volume, std::u16string name);

EFI_STATUS EFIAPI FileOpen(EFI_FILE_PROTOCOL *self, EFI_FILE_PROTOCOL **out, const CHAR16 *name, UINT64 mode, UINT64) {
  OpenFile *dir = Self(self);
  if (out == nullptr || name == nullptr || !dir->Name.empty()) return EFI_INVALID_PARAMETER;
  std::u16string path(reinterpret_cast<const char16_t *>(name));
  if (!path.empty() && path[0] == u'\\') path.erase(0, 1);
  if (path.empty() || path.find(u'\\') != std::u16string::npos) return EFI_NOT_FOUND;
  auto &files = dir->Volume->files;
  if (files.find(path) == files.end()) {
    if ((mode & EFI_FILE_MODE_CREATE) == 0) return EFI_NOT_FOUND;
    files[path] = {};
  }
  *out = NewHandle(dir->Volume, path);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileClose(EFI_FILE_PROTOCOL *self) {
  --Self(self)->Volume->open;
  delete Self(self);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileDelete(EFI_FILE_PROTOCOL *self) {
  OpenFile *file = Self(self);
  file->Volume->files.erase(file->Name);
  return FileClose(self);
}

EFI_STATUS EFIAPI FileRead(EFI_FILE_PROTOCOL *self, UINTN *size, void *buffer) {
  OpenFile *file = Self(self);
  if (file->Name.empty()) return EFI_UNSUPPORTED;
  const std::vector<UINT8> &bytes = file->Volume->files[file->Name];
  const UINT64 start = std::min<UINT64>(file->Position, bytes.size());
  const UINTN take =
      static_cast<UINTN>(std::min<UINT64>(std::min<UINT64>(*size, file->Volume->readLimit), bytes.size() - start));
  std::memcpy(buffer, bytes.data() + start, take);
  file->Position = start + take;
  *size = take;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileWrite(EFI_FILE_PROTOCOL *self, UINTN *size, const void *buffer) {
  OpenFile *file = Self(self);
  if (file->Name.empty()) return EFI_UNSUPPORTED;
  std::vector<UINT8> &bytes = file->Volume->files[file->Name];
  if (bytes.size() < file->Position + *size) bytes.resize(file->Position + *size);
  std::memcpy(bytes.data() + file->Position, buffer, *size);
  file->Position += *size;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileGetPosition(EFI_FILE_PROTOCOL *self, UINT64 *position) {
  *position = Self(self)->Position;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileSetPosition(EFI_FILE_PROTOCOL *self, UINT64 position) {
  OpenFile *file = Self(self);
  file->Position = position == ~0ULL ? file->Volume->files[file->Name].size() : position;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileGetInfo(EFI_FILE_PROTOCOL *self, const EFI_GUID *type, UINTN *size, void *buffer) {
  OpenFile *file = Self(self);
  if (std::memcmp(type, &gEfiFileSystemInfoGuid, sizeof(EFI_GUID)) == 0) {
    const std::u16string &label = file->Volume->label;
    const UINTN needed = offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) + (label.size() + 1) * sizeof(CHAR16);
    if (*size < needed || buffer == nullptr) {
      *size = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    auto *info = static_cast<EFI_FILE_SYSTEM_INFO *>(buffer);
    std::memset(info, 0, needed);
    info->Size = needed;
    info->BlockSize = 512;
    std::memcpy(info->VolumeLabel, label.c_str(), (label.size() + 1) * sizeof(CHAR16));
    return EFI_SUCCESS;
  }
  if (std::memcmp(type, &gEfiFileInfoGuid, sizeof(EFI_GUID)) != 0) return EFI_UNSUPPORTED;
  const UINTN needed = sizeof(EFI_FILE_INFO) + file->Name.size() * sizeof(CHAR16);
  if (*size < needed || buffer == nullptr) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  auto *info = static_cast<EFI_FILE_INFO *>(buffer);
  std::memset(info, 0, needed);
  info->Size = needed;
  info->FileSize = file->Name.empty() ? 0 : file->Volume->files[file->Name].size();
  info->PhysicalSize = info->FileSize;
  info->Attribute = file->Name.empty() ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE;
  std::memcpy(info->FileName, file->Name.c_str(), (file->Name.size() + 1) * sizeof(CHAR16));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileSetInfo(EFI_FILE_PROTOCOL *self, const EFI_GUID *type, UINTN size, void *buffer) {
  OpenFile *file = Self(self);
  if (std::memcmp(type, &gEfiFileInfoGuid, sizeof(EFI_GUID)) != 0) return EFI_UNSUPPORTED;
  if (file->Name.empty() || buffer == nullptr || size < sizeof(EFI_FILE_INFO)) return EFI_INVALID_PARAMETER;
  file->Volume->files[file->Name].resize(static_cast<const EFI_FILE_INFO *>(buffer)->FileSize);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileFlush(EFI_FILE_PROTOCOL *) { return EFI_SUCCESS; }

EFI_FILE_PROTOCOL *NewHandle(FileVolume::Impl *volume, std::u16string name) {
  auto *file = new OpenFile;
  file->Protocol = {0x00010000, FileOpen,        FileClose,       FileDelete,  FileRead,
                    FileWrite,  FileGetPosition, FileSetPosition, FileGetInfo, FileSetInfo,
                    FileFlush,  nullptr,         nullptr,         nullptr,     nullptr};
  file->Volume = volume;
  file->Name = std::move(name);
  ++volume->open;
  return &file->Protocol;
}

EFI_STATUS EFIAPI OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *self, EFI_FILE_PROTOCOL **root) {
  if (root == nullptr) return EFI_INVALID_PARAMETER;
  *root = NewHandle(reinterpret_cast<FileVolume::Impl *>(self), u"");
  return EFI_SUCCESS;
}

void Node(std::vector<UINT8> &path, UINT8 type, UINT8 subtype, std::vector<UINT8> data) {
  const UINT16 length = static_cast<UINT16>(4 + data.size());
  path.insert(path.end(), {type, subtype, static_cast<UINT8>(length), static_cast<UINT8>(length >> 8)});
  path.insert(path.end(), data.begin(), data.end());
}

constexpr UINT8 kAcpiDp = 1;
constexpr UINT8 kHardDrive = 1;

std::vector<UINT8> RootBridge() {
  std::vector<UINT8> path;
  Node(path, ACPI_DEVICE_PATH, kAcpiDp, {0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0});  // PNP0A03
  return path;
}

void Partition(std::vector<UINT8> &path) {
  Node(path, MEDIA_DEVICE_PATH, kHardDrive, std::vector<UINT8>(38, 0));
  Node(path, END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {});
}

}  // namespace

std::vector<UINT8> UsbVolumePath(int hubs) {
  std::vector<UINT8> path = RootBridge();
  Node(path, HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 0x14});  // function 0, device 0x14
  Node(path, MESSAGING_DEVICE_PATH, MSG_USB_DP, {3, 0});
  for (int i = 0; i < hubs; ++i) Node(path, MESSAGING_DEVICE_PATH, MSG_USB_DP, {static_cast<UINT8>(i + 1), 0});
  Partition(path);
  return path;
}

std::vector<UINT8> SataVolumePath() {
  std::vector<UINT8> path = RootBridge();
  Node(path, HARDWARE_DEVICE_PATH, HW_PCI_DP, {2, 0x1F});
  Node(path, MESSAGING_DEVICE_PATH, MSG_SATA_DP, {0, 0, 0xFF, 0xFF, 0, 0});
  Partition(path);
  return path;
}

FileVolume::FileVolume(Machine &machine, std::vector<UINT8> devicePath) : impl_(std::make_unique<Impl>(machine)) {
  impl_->Protocol = {0x00010000, OpenVolume};
  impl_->devicePath = std::move(devicePath);
  EFI_BOOT_SERVICES *bs = machine.BootServices();
  bs->InstallProtocolInterface(&impl_->handle, &gEfiSimpleFileSystemProtocolGuid, EFI_NATIVE_INTERFACE,
                               &impl_->Protocol);
  bs->InstallProtocolInterface(&impl_->handle, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE,
                               impl_->devicePath.data());
}

FileVolume::~FileVolume() = default;

EFI_HANDLE FileVolume::Handle() const { return impl_->handle; }
std::map<std::u16string, std::vector<UINT8>> &FileVolume::Files() { return impl_->files; }
void FileVolume::SetLabel(std::u16string label) { impl_->label = std::move(label); }
void FileVolume::LimitReads(size_t bytes) { impl_->readLimit = bytes; }
size_t FileVolume::OpenFiles() const { return impl_->open; }

}  // namespace sim
