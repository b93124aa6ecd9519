// The in-memory volume.
#include "tests/firmware/file_volume.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>

#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/file_system.h"

namespace sim {

namespace {

// Serves the Simple File System protocol from maps in memory. OpenVolume hands out a root handle,
// FileOpen resolves names against a directory handle's path and makes further handles, and the
// other calls look that path up in the volume's maps. A handle holds a path and a position but no
// bytes, so two handles on one file see each other's writes. The callbacks get their object back
// by casting the protocol pointer, which is why Protocol has to stay the first member. Handles
// point at the volume without owning it, so they must be closed while it still exists.
struct OpenFile;

}  // namespace

// The state shared by the volume and its open handles. It is a public nested class so that the
// free functions below can name it.
class FileVolume::Impl {
 public:
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL Protocol{};  // first: This points here
  Machine &machine;
  EFI_HANDLE handle = nullptr;
  // The handle database gets a pointer to these bytes, so the vector must not be resized once the
  // constructor has installed it.
  std::vector<UINT8> devicePath;
  std::map<std::u16string, std::vector<UINT8>> files;
  std::set<std::u16string> directories;
  std::map<std::u16string, EFI_TIME> times;
  size_t open = 0;
  std::u16string label;
  // SIZE_MAX stands for no limit, because the smaller of it and the request is the request.
  size_t readLimit = SIZE_MAX;
  size_t writeLimit = SIZE_MAX;
  bool failWrites = false;
  bool removed = false;
  UINT64 volumeSize = 0;

  explicit Impl(Machine &m) : machine(m) {}

  bool IsDirectory(const std::u16string &path) const {
    if (path.empty() || directories.count(path) != 0) return true;
    // The separator keeps a file such as "DIR2\\X" from making "DIR" a directory.
    const std::u16string prefix = path + u"\\";
    // Keys with the same prefix are neighbours in the sorted map, so if any file lies below path,
    // the first key not less than the prefix is one of them.
    auto it = files.lower_bound(prefix);
    if (it != files.end() && it->first.compare(0, prefix.size(), prefix) == 0) return true;
    // An added directory implies its parents: after adding "A\\B", "A" is a directory too.
    for (const std::u16string &dir : directories) {
      if (dir.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
  }

  // The names directly inside a directory, in name order.
  std::vector<std::u16string> Entries(const std::u16string &path) const {
    const std::u16string prefix = path.empty() ? u"" : path + u"\\";
    // The set sorts the names and merges repeats: "DIR\\A" and "DIR\\B" both give the root one
    // entry, "DIR".
    std::set<std::u16string> names;
    auto add = [&](const std::u16string &key) {
      // A key equal to the prefix would give an empty name, so it is left out.
      if (key.compare(0, prefix.size(), prefix) != 0 || key.size() == prefix.size()) return;
      const std::u16string rest = key.substr(prefix.size());
      names.insert(rest.substr(0, rest.find(u'\\')));
    };
    for (const auto &[key, bytes] : files) add(key);
    for (const std::u16string &dir : directories) add(dir);
    std::vector<std::u16string> out;
    if (!path.empty()) out = {u".", u".."};
    out.insert(out.end(), names.begin(), names.end());
    return out;
  }
};

namespace {

// One open file or directory as the caller holds it. NewHandle allocates it, and FileClose or
// FileDelete frees it.
struct OpenFile {
  EFI_FILE_PROTOCOL Protocol{};  // first
  FileVolume::Impl *Volume = nullptr;
  std::u16string Name;  // the path; empty for the root
  bool Directory = false;
  UINT64 Position = 0;  // of a directory: the next entry
};

OpenFile *Self(EFI_FILE_PROTOCOL *file) { return reinterpret_cast<OpenFile *>(file); }

// Declared early because FileOpen calls it, while its body needs the address of FileOpen.
EFI_FILE_PROTOCOL *NewHandle(FileVolume::Impl *volume, std::u16string name, bool directory);

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned;
// the root gives an empty name.
std::u16string LastPart(const std::u16string &path) { return path.substr(path.rfind(u'\\') + 1); }

// The path that name reaches from the directory dir; false when it climbs
// above the root.
bool Resolve(const std::u16string &dir, const std::u16string &name, std::u16string &out) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  // A leading backslash starts at the root, so dir is ignored and parts stays empty.
  if (!name.empty() && name[0] == u'\\') {
    start = 1;
  } else {
    size_t from = 0;
    // Splits dir into its parts: "A\\B" gives "A" with from at 2, then "B" with from at 4, past
    // the size of 3. The empty root must skip the loop, or it would add an empty part.
    while (!dir.empty() && from <= dir.size()) {
      const size_t cut = std::min(dir.find(u'\\', from), dir.size());
      parts.push_back(dir.substr(from, cut - from));
      from = cut + 1;
    }
  }
  // The <= lets an empty name run once with an empty part, so it resolves to dir itself. From
  // "A\\B", the name "..\\C" drops "B" and gives "A\\C".
  while (start <= name.size()) {
    const size_t cut = std::min(name.find(u'\\', start), name.size());
    const std::u16string part = name.substr(start, cut - start);
    start = cut + 1;
    // Doubled and trailing backslashes produce empty parts and are dropped here, which keeps the
    // result in the form of the map keys.
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      if (parts.empty()) return false;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  out.clear();
  for (const std::u16string &part : parts) out += (out.empty() ? u"" : u"\\") + part;
  return true;
}

EFI_STATUS EFIAPI FileOpen(EFI_FILE_PROTOCOL *self, EFI_FILE_PROTOCOL **out, const CHAR16 *name, UINT64 mode, UINT64) {
  OpenFile *dir = Self(self);
  if (out == nullptr || name == nullptr || !dir->Directory) return EFI_INVALID_PARAMETER;
  FileVolume::Impl *volume = dir->Volume;
  if (volume->removed) return EFI_NO_MEDIA;
  std::u16string path;
  if (!Resolve(dir->Name, reinterpret_cast<const char16_t *>(name), path)) return EFI_NOT_FOUND;
  // Directories are tried before files, so an existing directory opens as one even when the mode
  // asks for creation.
  if (volume->IsDirectory(path)) {
    *out = NewHandle(volume, path, true);
    return EFI_SUCCESS;
  }
  if (volume->files.find(path) == volume->files.end()) {
    if ((mode & EFI_FILE_MODE_CREATE) == 0) return EFI_NOT_FOUND;
    // The parent need not exist: creating "NEW\\X" also makes "NEW" a directory, because
    // IsDirectory finds a file below it.
    volume->files[path] = {};
  }
  *out = NewHandle(volume, path, false);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileClose(EFI_FILE_PROTOCOL *self) {
  // The count must drop before the delete, since Volume is reached through the handle being freed.
  --Self(self)->Volume->open;
  delete Self(self);
  return EFI_SUCCESS;
}

// Deleting also ends the handle, as UEFI specifies, so the caller must not use or close self
// afterwards.
EFI_STATUS EFIAPI FileDelete(EFI_FILE_PROTOCOL *self) {
  OpenFile *file = Self(self);
  file->Volume->files.erase(file->Name);
  return FileClose(self);
}

// Fills an EFI_FILE_INFO for name; EFI_BUFFER_TOO_SMALL with the size needed.
EFI_STATUS FillInfo(FileVolume::Impl *volume, const std::u16string &path, const std::u16string &name, bool directory,
                    UINTN *size, void *buffer) {
  // name.size() leaves out the terminator that the copy below writes; its room has to come from
  // sizeof(EFI_FILE_INFO).
  const UINTN needed = sizeof(EFI_FILE_INFO) + name.size() * sizeof(CHAR16);
  if (*size < needed || buffer == nullptr) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  auto *info = static_cast<EFI_FILE_INFO *>(buffer);
  // Clearing first leaves every time field zero unless a modification time was set for the path.
  std::memset(info, 0, needed);
  info->Size = needed;
  auto file = volume->files.find(path);
  info->FileSize = directory || file == volume->files.end() ? 0 : file->second.size();
  info->PhysicalSize = info->FileSize;
  info->Attribute = directory ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE;
  auto time = volume->times.find(path);
  if (time != volume->times.end()) info->ModificationTime = time->second;
  std::memcpy(info->FileName, name.c_str(), (name.size() + 1) * sizeof(CHAR16));
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS ReadDirectory(OpenFile *dir, UINTN *size, void *buffer) {
  // The listing is rebuilt on each call and Position is an index into it, so adding or removing
  // entries between reads shifts what comes next.
  const std::vector<std::u16string> entries = dir->Volume->Entries(dir->Name);
  // Success with a size of 0 is how UEFI marks the end of a directory.
  if (dir->Position >= entries.size()) {
    *size = 0;
    return EFI_SUCCESS;
  }
  const std::u16string &name = entries[dir->Position];
  std::u16string path = dir->Name;
  // "." and ".." keep the directory's own path, so both report that directory's modification time.
  bool directory = true;
  if (name != u"." && name != u"..") {
    path = dir->Name.empty() ? name : dir->Name + u"\\" + name;
    directory = dir->Volume->IsDirectory(path);
  }
  const EFI_STATUS status = FillInfo(dir->Volume, path, name, directory, size, buffer);
  // A buffer that is too small leaves Position alone, so a retry with a larger one gets the same
  // entry.
  if (status == EFI_SUCCESS) ++dir->Position;
  return status;
}

EFI_STATUS EFIAPI FileRead(EFI_FILE_PROTOCOL *self, UINTN *size, void *buffer) {
  OpenFile *file = Self(self);
  if (file->Volume->removed) return EFI_NO_MEDIA;
  if (file->Directory) return ReadDirectory(file, size, buffer);
  const std::vector<UINT8> &bytes = file->Volume->files[file->Name];
  // Clamping keeps the subtraction below from wrapping when Position lies past the end; such a
  // read returns 0 bytes. With 10 bytes, Position 8 and a request of 4, it returns 2 and leaves
  // Position at 10.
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
  if (file->Volume->removed) return EFI_NO_MEDIA;
  if (file->Directory) return EFI_UNSUPPORTED;
  if (file->Volume->failWrites) {
    *size = 0;
    return EFI_DEVICE_ERROR;
  }
  // A shortened write still returns EFI_SUCCESS, so callers have to compare *size: with a limit of
  // 4, a request of 10 stores 4 and reports 4.
  const UINTN take = std::min<UINTN>(*size, file->Volume->writeLimit);
  std::vector<UINT8> &bytes = file->Volume->files[file->Name];
  // Writes only ever lengthen the file, and a gap is filled with zeros: 3 bytes, Position 5 and 2
  // new bytes give 7, with bytes 3 and 4 zero.
  if (bytes.size() < file->Position + take) bytes.resize(file->Position + take);
  std::memcpy(bytes.data() + file->Position, buffer, take);
  file->Position += take;
  *size = take;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileGetPosition(EFI_FILE_PROTOCOL *self, UINT64 *position) {
  *position = Self(self)->Position;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileSetPosition(EFI_FILE_PROTOCOL *self, UINT64 position) {
  OpenFile *file = Self(self);
  if (file->Volume->removed) return EFI_NO_MEDIA;
  if (file->Directory) {
    // A directory can only be rewound, which starts its listing over.
    if (position != 0) return EFI_UNSUPPORTED;
    file->Position = 0;
    return EFI_SUCCESS;
  }
  // All ones means the end of the file. Other positions are taken as they are, even past the end.
  file->Position = position == ~0ULL ? file->Volume->files[file->Name].size() : position;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileGetInfo(EFI_FILE_PROTOCOL *self, const EFI_GUID *type, UINTN *size, void *buffer) {
  OpenFile *file = Self(self);
  if (file->Volume->removed) return EFI_NO_MEDIA;
  if (std::memcmp(type, &gEfiFileSystemInfoGuid, sizeof(EFI_GUID)) == 0) {
    const std::u16string &label = file->Volume->label;
    // The label begins inside the structure, so the size counts from its offset and adds the
    // terminator.
    const UINTN needed = offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) + (label.size() + 1) * sizeof(CHAR16);
    if (*size < needed || buffer == nullptr) {
      *size = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    auto *info = static_cast<EFI_FILE_SYSTEM_INFO *>(buffer);
    std::memset(info, 0, needed);
    info->Size = needed;
    info->BlockSize = 512;
    info->VolumeSize = file->Volume->volumeSize;
    std::memcpy(info->VolumeLabel, label.c_str(), (label.size() + 1) * sizeof(CHAR16));
    return EFI_SUCCESS;
  }
  if (std::memcmp(type, &gEfiFileInfoGuid, sizeof(EFI_GUID)) != 0) return EFI_UNSUPPORTED;
  return FillInfo(file->Volume, file->Name, LastPart(file->Name), file->Directory, size, buffer);
}

EFI_STATUS EFIAPI FileSetInfo(EFI_FILE_PROTOCOL *self, const EFI_GUID *type, UINTN size, void *buffer) {
  OpenFile *file = Self(self);
  if (file->Volume->removed) return EFI_NO_MEDIA;
  if (std::memcmp(type, &gEfiFileInfoGuid, sizeof(EFI_GUID)) != 0) return EFI_UNSUPPORTED;
  if (file->Directory || buffer == nullptr || size < sizeof(EFI_FILE_INFO)) return EFI_INVALID_PARAMETER;
  // Of the whole structure only FileSize is applied: a smaller value truncates, a larger one
  // appends zeros.
  file->Volume->files[file->Name].resize(static_cast<const EFI_FILE_INFO *>(buffer)->FileSize);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FileFlush(EFI_FILE_PROTOCOL *) { return EFI_SUCCESS; }

EFI_FILE_PROTOCOL *NewHandle(FileVolume::Impl *volume, std::u16string name, bool directory) {
  auto *file = new OpenFile;
  // Revision 1 of the protocol ends at Flush, so the later slots stay null.
  file->Protocol = {0x00010000, FileOpen,        FileClose,       FileDelete,  FileRead,
                    FileWrite,  FileGetPosition, FileSetPosition, FileGetInfo, FileSetInfo,
                    FileFlush,  nullptr,         nullptr,         nullptr,     nullptr};
  file->Volume = volume;
  file->Name = std::move(name);
  file->Directory = directory;
  ++volume->open;
  return &file->Protocol;
}

EFI_STATUS EFIAPI OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *self, EFI_FILE_PROTOCOL **root) {
  if (root == nullptr) return EFI_INVALID_PARAMETER;
  auto *volume = reinterpret_cast<FileVolume::Impl *>(self);
  if (volume->removed) return EFI_NO_MEDIA;
  *root = NewHandle(volume, u"", true);
  return EFI_SUCCESS;
}

void Node(std::vector<UINT8> &path, UINT8 type, UINT8 subtype, std::vector<UINT8> data) {
  // The length covers the 4-byte header and is stored low byte first: 8 data bytes give 12, stored
  // as 0x0C, 0.
  const UINT16 length = static_cast<UINT16>(4 + data.size());
  path.insert(path.end(), {type, subtype, static_cast<UINT8>(length), static_cast<UINT8>(length >> 8)});
  path.insert(path.end(), data.begin(), data.end());
}

constexpr UINT8 kAcpiDp = 1;
constexpr UINT8 kHardDrive = 1;

std::vector<UINT8> RootBridge() {
  std::vector<UINT8> path;
  // The first four bytes are the hardware id, low byte first, and the last four are the unit
  // number, 0.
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
  // Each hub adds one USB node, with ports counting from 1: two hubs append ports 1 and 2.
  for (int i = 0; i < hubs; ++i) Node(path, MESSAGING_DEVICE_PATH, MSG_USB_DP, {static_cast<UINT8>(i + 1), 0});
  Partition(path);
  return path;
}

std::vector<UINT8> SataVolumePath() {
  std::vector<UINT8> path = RootBridge();
  Node(path, HARDWARE_DEVICE_PATH, HW_PCI_DP, {2, 0x1F});
  // Three 16-bit fields: port 0, 0xFFFF for a drive attached without a port multiplier, and
  // logical unit 0.
  Node(path, MESSAGING_DEVICE_PATH, MSG_SATA_DP, {0, 0, 0xFF, 0xFF, 0, 0});
  Partition(path);
  return path;
}

FileVolume::FileVolume(Machine &machine, std::vector<UINT8> devicePath) : impl_(std::make_unique<Impl>(machine)) {
  impl_->Protocol = {0x00010000, OpenVolume};
  impl_->devicePath = std::move(devicePath);
  EFI_BOOT_SERVICES *bs = machine.BootServices();
  // The handle is still null here, so this call creates it; the next one adds the device path to
  // the same handle.
  bs->InstallProtocolInterface(&impl_->handle, &gEfiSimpleFileSystemProtocolGuid, EFI_NATIVE_INTERFACE,
                               &impl_->Protocol);
  bs->InstallProtocolInterface(&impl_->handle, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE,
                               impl_->devicePath.data());
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that class.
FileVolume::~FileVolume() = default;

EFI_HANDLE FileVolume::Handle() const { return impl_->handle; }
// This is the live map, so a test's edits show at once through handles already open.
std::map<std::u16string, std::vector<UINT8>> &FileVolume::Files() { return impl_->files; }
void FileVolume::SetLabel(std::u16string label) { impl_->label = std::move(label); }
void FileVolume::LimitReads(size_t bytes) { impl_->readLimit = bytes; }
size_t FileVolume::OpenFiles() const { return impl_->open; }
void FileVolume::LimitWrites(size_t bytes) { impl_->writeLimit = bytes; }
void FileVolume::FailWrites(bool fail) { impl_->failWrites = fail; }
// The path is stored as given, so it must have the form Resolve builds: no leading, doubled or
// trailing backslash.
void FileVolume::AddDirectory(std::u16string path) { impl_->directories.insert(std::move(path)); }
void FileVolume::SetVolumeSize(UINT64 bytes) { impl_->volumeSize = bytes; }
void FileVolume::SetModificationTime(std::u16string path, const EFI_TIME &time) {
  impl_->times[std::move(path)] = time;
}

void FileVolume::Remove() {
  // A second call must not uninstall the protocols again. Open handles stay allocated, and
  // FileClose still works on them.
  if (impl_->removed) return;
  impl_->removed = true;
  EFI_BOOT_SERVICES *bs = impl_->machine.BootServices();
  bs->UninstallProtocolInterface(impl_->handle, &gEfiSimpleFileSystemProtocolGuid, &impl_->Protocol);
  bs->UninstallProtocolInterface(impl_->handle, &gEfiDevicePathProtocolGuid, impl_->devicePath.data());
}

}  // namespace sim
