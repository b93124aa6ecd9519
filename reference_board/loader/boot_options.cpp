#include "reference_board/loader/boot_options.h"

#include <new>
#include <span>

#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/storage.h"
#include "platform/uefi/system_table.h"
#include "reference_board/loader/load_option.h"

namespace board {
namespace {

inline constexpr UINTN kMaxOptions = 64;
inline constexpr UINTN kMaxDisks = 32;
inline constexpr UINT32 kStoredAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr UINTN kNameCapacity = 64;  // characters; grown when a name is longer
inline constexpr UINTN kOptionNameLength = 9;
inline constexpr UINT8 MEDIA_CDROM_DP = 0x02;

// The removable-media default file, as a file-path media node.
#pragma pack(push, 1)
struct DefaultFileNode {
  EFI_DEVICE_PATH_PROTOCOL Header;
  CHAR16 PathName[22];
};
#pragma pack(pop)
static_assert(sizeof(DefaultFileNode) == 48);

constexpr DefaultFileNode MakeDefaultFileNode() {
  DefaultFileNode node{};
  node.Header.Type = MEDIA_DEVICE_PATH;
  node.Header.SubType = MEDIA_FILEPATH_DP;
  node.Header.Length[0] = sizeof(DefaultFileNode);
  const char16_t name[] = u"\\EFI\\BOOT\\BOOTX64.EFI";
  static_assert(sizeof(name) == sizeof(node.PathName));
  for (UINTN i = 0; i < sizeof(name) / sizeof(name[0]); ++i) node.PathName[i] = name[i];
  return node;
}
inline constexpr DefaultFileNode kDefaultFileNode = MakeDefaultFileNode();

struct Bytes {
  PoolPtr<UINT8> Data;
  UINTN Size = 0;
  std::span<const UINT8> View() const { return {Data.get(), Size}; }
};

struct StoredOption {
  UINT16 Number = 0;
  Bytes Path;
  bool Drop = false;
};

struct Disk {
  Bytes Device;    // the handle's device path
  Bytes BootPath;  // what the option names
  std::optional<UINT16> Number;
  bool Created = false;
};

struct Options {
  StoredOption Stored[kMaxOptions];
  UINTN StoredCount = 0;
  Disk Disks[kMaxDisks];
  UINTN DiskCount = 0;
};

bool SameBytes(std::span<const UINT8> a, std::span<const UINT8> b) {
  return a.size() == b.size() && CompareMem(a.data(), b.data(), a.size()) == 0;
}

Bytes CopyPath(const EFI_DEVICE_PATH_PROTOCOL *path) {
  Bytes bytes;
  bytes.Size = GetDevicePathSize(path);
  bytes.Data.reset(static_cast<UINT8 *>(AllocateCopyPool(bytes.Size, path)));
  if (!bytes.Data) bytes.Size = 0;
  return bytes;
}

Bytes ReadVariable(const CHAR16 *name, const EFI_GUID &guid) {
  Bytes bytes;
  UINTN size = 0;
  if (gRT->GetVariable(name, &guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return bytes;
  bytes.Data = PoolPtr<UINT8>::Allocate(size);
  if (!bytes.Data) return bytes;
  if (EFI_ERROR(gRT->GetVariable(name, &guid, nullptr, &size, bytes.Data.get()))) {
    bytes.Data.reset();
    return bytes;
  }
  bytes.Size = size;
  return bytes;
}

void OptionName(UINT16 number, CHAR16 (&name)[kOptionNameLength]) {
  UnicodeSPrint(name, kOptionNameLength, u"Boot%04X", number);
}

void ReadStoredOption(Options &options, UINT16 number, const CHAR16 *name) {
  if (options.StoredCount == kMaxOptions) return;
  const Bytes data = ReadVariable(name, gEfiGlobalVariableGuid);
  const std::optional<LoadOptionView> option = ParseLoadOption(data.View());
  StoredOption &stored = options.Stored[options.StoredCount++];
  stored.Number = number;
  if (!option) return;
  stored.Path.Data.reset(static_cast<UINT8 *>(AllocateCopyPool(option->FilePath.size(), option->FilePath.data())));
  stored.Path.Size = stored.Path.Data ? option->FilePath.size() : 0;
  stored.Drop = IsFirmwareFilePath(option->FilePath);
}

// Every Boot#### variable; deletions wait until the walk is over.
void ReadStoredOptions(Options &options) {
  UINTN capacity = kNameCapacity * sizeof(CHAR16);
  PoolPtr<CHAR16> name(static_cast<CHAR16 *>(AllocateZeroPool(capacity)));
  EFI_GUID guid{};
  while (name) {
    UINTN size = capacity;
    const EFI_STATUS status = gRT->GetNextVariableName(&size, name.get(), &guid);
    if (status == EFI_BUFFER_TOO_SMALL) {
      name.reset(static_cast<CHAR16 *>(ReallocatePoolCopy(name.release(), capacity, size)));
      capacity = size;
      continue;
    }
    if (EFI_ERROR(status)) return;
    if (!(guid == gEfiGlobalVariableGuid)) continue;
    if (const std::optional<UINT16> number = BootOptionNumber(name.get()))
      ReadStoredOption(options, *number, name.get());
  }
}

const EFI_DEVICE_PATH_PROTOCOL *DevicePathOf(EFI_HANDLE handle) {
  void *path = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, &path))) return nullptr;
  return static_cast<const EFI_DEVICE_PATH_PROTOCOL *>(path);
}

bool HasProtocol(EFI_HANDLE handle, const EFI_GUID &protocol) {
  void *interface = nullptr;
  return !EFI_ERROR(gBS->HandleProtocol(handle, &protocol, &interface));
}

void AddDisk(Options &options, const EFI_DEVICE_PATH_PROTOCOL *device, bool defaultFile) {
  if (options.DiskCount == kMaxDisks) return;
  Disk &disk = options.Disks[options.DiskCount];
  disk.Device = CopyPath(device);
  if (!disk.Device.Data) return;
  if (defaultFile) {
    EFI_DEVICE_PATH_PROTOCOL *path = AppendDevicePathNode(device, &kDefaultFileNode.Header);
    if (path == nullptr) return;
    disk.BootPath.Size = GetDevicePathSize(path);
    disk.BootPath.Data.reset(reinterpret_cast<UINT8 *>(path));
  } else {
    disk.BootPath = CopyPath(device);
    if (!disk.BootPath.Data) return;
  }
  ++options.DiskCount;
}

// Whether the device holds one already listed: a partition of a disk, or a
// file system on it.
bool HoldsListedDisk(const Options &options, std::span<const UINT8> device) {
  const UINTN prefix = device.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL);
  for (UINTN i = 0; i < options.DiskCount; ++i) {
    const std::span<const UINT8> other = options.Disks[i].Device.View();
    if (other.size() > prefix && CompareMem(other.data(), device.data(), prefix) == 0) return true;
  }
  return false;
}

void FindFileSystems(Options &options) {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiSimpleFileSystemProtocolGuid, nullptr, &count, handles.out())))
    return;
  for (UINTN i = 0; i < count; ++i)
    if (const EFI_DEVICE_PATH_PROTOCOL *device = DevicePathOf(handles[i])) AddDisk(options, device, true);
}

void FindBlockDevices(Options &options) {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiBlockIoProtocolGuid, nullptr, &count, handles.out()))) return;
  for (UINTN i = 0; i < count; ++i) {
    if (HasProtocol(handles[i], gEfiSimpleFileSystemProtocolGuid)) continue;
    EFI_BLOCK_IO_PROTOCOL *blockIo = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiBlockIoProtocolGuid, reinterpret_cast<void **>(&blockIo))))
      continue;
    if (blockIo->Media == nullptr || blockIo->Media->LogicalPartition || !blockIo->Media->MediaPresent) continue;
    const EFI_DEVICE_PATH_PROTOCOL *device = DevicePathOf(handles[i]);
    if (device == nullptr) continue;
    const UINTN size = GetDevicePathSize(device);
    if (HoldsListedDisk(options, {reinterpret_cast<const UINT8 *>(device), size})) continue;
    AddDisk(options, device, false);
  }
}

bool NumberTaken(const Options &options, UINT16 number) {
  for (UINTN i = 0; i < options.StoredCount; ++i)
    if (options.Stored[i].Number == number && !options.Stored[i].Drop) return true;
  for (UINTN i = 0; i < options.DiskCount; ++i)
    if (options.Disks[i].Number == number) return true;
  return false;
}

std::optional<UINT16> FreeNumber(const Options &options) {
  for (UINT32 number = 0; number <= 0xFFFF; ++number)
    if (!NumberTaken(options, static_cast<UINT16>(number))) return static_cast<UINT16>(number);
  return std::nullopt;
}

const CHAR16 *DescriptionOf(std::span<const UINT8> path) {
  const CHAR16 *description = u"UEFI Drive";
  ByteReader in(path);
  while (in.Remaining() >= sizeof(EFI_DEVICE_PATH_PROTOCOL)) {
    const UINT8 type = in.U8();
    const UINT8 subType = in.U8();
    const UINT16 length = in.U16();
    if (type == END_DEVICE_PATH_TYPE || length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) break;
    if (type == MESSAGING_DEVICE_PATH && subType == MSG_USB_DP) description = u"UEFI USB Drive";
    if (type == MESSAGING_DEVICE_PATH && subType == MSG_NVME_NAMESPACE_DP) description = u"UEFI NVMe Drive";
    if (type == MESSAGING_DEVICE_PATH && subType == MSG_SATA_DP) description = u"UEFI SATA Drive";
    if (type == MEDIA_DEVICE_PATH && subType == MEDIA_CDROM_DP) description = u"UEFI CD/DVD Drive";
    in.Skip(length - sizeof(EFI_DEVICE_PATH_PROTOCOL));
  }
  return description;
}

// A disk keeps the option that names it, in either form.
void MatchStoredOptions(Options &options) {
  for (UINTN d = 0; d < options.DiskCount; ++d) {
    Disk &disk = options.Disks[d];
    for (UINTN s = 0; s < options.StoredCount && !disk.Number; ++s) {
      const StoredOption &stored = options.Stored[s];
      if (stored.Drop) continue;
      if (SameBytes(stored.Path.View(), disk.BootPath.View()) || SameBytes(stored.Path.View(), disk.Device.View()))
        disk.Number = stored.Number;
    }
  }
}

EFI_STATUS CreateOptions(Options &options, BootOptionsSummary &summary) {
  for (UINTN d = 0; d < options.DiskCount; ++d) {
    Disk &disk = options.Disks[d];
    if (disk.Number) continue;
    const std::optional<UINT16> number = FreeNumber(options);
    if (!number) return EFI_OUT_OF_RESOURCES;
    const LoadOptionBytes option =
        MakeLoadOption(kLoadOptionActive, DescriptionOf(disk.BootPath.View()), disk.BootPath.View());
    if (!option.Data) return EFI_OUT_OF_RESOURCES;
    CHAR16 name[kOptionNameLength];
    OptionName(*number, name);
    const EFI_STATUS status =
        gRT->SetVariable(name, &gEfiGlobalVariableGuid, kStoredAttributes, option.Size, option.Data.get());
    if (EFI_ERROR(status)) return status;
    disk.Number = number;
    disk.Created = true;
    ++summary.Created;
  }
  return EFI_SUCCESS;
}

void DropOptions(const Options &options, BootOptionsSummary &summary) {
  for (UINTN s = 0; s < options.StoredCount; ++s) {
    if (!options.Stored[s].Drop) continue;
    CHAR16 name[kOptionNameLength];
    OptionName(options.Stored[s].Number, name);
    if (!EFI_ERROR(gRT->SetVariable(name, &gEfiGlobalVariableGuid, 0, 0, nullptr))) ++summary.Dropped;
  }
}

class OrderBuilder {
 public:
  void Add(UINT16 number) {
    for (UINTN i = 0; i < count_; ++i)
      if (order_[i] == number) return;
    if (count_ < kCapacity) order_[count_++] = number;
  }
  EFI_STATUS Write() const {
    return gRT->SetVariable(u"BootOrder", &gEfiGlobalVariableGuid, kStoredAttributes, count_ * sizeof(UINT16), order_);
  }

 private:
  static constexpr UINTN kCapacity = kMaxOptions + kMaxDisks;
  UINT16 order_[kCapacity] = {};
  UINTN count_ = 0;
};

bool Kept(const Options &options, UINT16 number) {
  for (UINTN s = 0; s < options.StoredCount; ++s)
    if (options.Stored[s].Number == number) return !options.Stored[s].Drop;
  return false;
}

EFI_STATUS WriteBootOrder(const Options &options) {
  OrderBuilder order;
  const Bytes old = ReadVariable(u"BootOrder", gEfiGlobalVariableGuid);
  ByteReader in(old.View());
  while (in.Remaining() >= sizeof(UINT16)) {
    const UINT16 number = in.U16();
    if (Kept(options, number)) order.Add(number);
  }
  for (UINTN pass = 0; pass < 2; ++pass)
    for (UINTN d = 0; d < options.DiskCount; ++d)
      if (options.Disks[d].Number && options.Disks[d].Created == (pass == 1)) order.Add(*options.Disks[d].Number);
  return order.Write();
}

// The lists are too big for the stack.
class OptionsInPool {
 public:
  OptionsInPool() {
    if (void *memory = AllocatePool(sizeof(Options))) options_ = new (memory) Options;
  }
  ~OptionsInPool() {
    if (options_ == nullptr) return;
    options_->~Options();
    FreePool(options_);
  }
  OptionsInPool(const OptionsInPool &) = delete;
  OptionsInPool &operator=(const OptionsInPool &) = delete;
  Options *operator->() const { return options_; }
  Options &operator*() const { return *options_; }
  explicit operator bool() const { return options_ != nullptr; }

 private:
  Options *options_ = nullptr;
};

}  // namespace

EFI_STATUS RefreshBootOptions(BootOptionsSummary &summary) {
  OptionsInPool options;
  if (!options) return EFI_OUT_OF_RESOURCES;
  ReadStoredOptions(*options);
  FindFileSystems(*options);
  FindBlockDevices(*options);
  summary.Disks = options->DiskCount;
  MatchStoredOptions(*options);
  const EFI_STATUS status = CreateOptions(*options, summary);
  DropOptions(*options, summary);
  const EFI_STATUS orderStatus = WriteBootOrder(*options);
  return EFI_ERROR(status) ? status : orderStatus;
}

}  // namespace board
