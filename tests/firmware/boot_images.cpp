// Image handles, LoadImage / StartImage / Exit / UnloadImage for the
// images the machine knows the entry of, and the remaining small boot
// services: monotonic count, watchdog, CRC, memory copies, configuration
// table and ExitBootServices.
#include <cstring>

#include "platform/uefi/protocols/hii.h"
#include "tests/firmware/boot_services.h"

namespace sim {
namespace {

constexpr UINT32 kLoadedImageRevision = 0x1000;

// The file GUID of the first firmware-file node of a device path.
std::optional<EFI_GUID> FileNodeName(const EFI_DEVICE_PATH_PROTOCOL *path) {
  const auto *bytes = reinterpret_cast<const UINT8 *>(path);
  size_t offset = 0;
  for (;;) {
    const UINT8 type = bytes[offset];
    const UINT8 subType = bytes[offset + 1];
    // The length is stored low byte first and covers the header: bytes 0x14, 0x00 mean a node of
    // 20 bytes.
    const size_t length = bytes[offset + 2] | (bytes[offset + 3] << 8);
    // A length shorter than the header is malformed, and zero would keep the loop on the same node
    // forever.
    if (type == END_DEVICE_PATH_TYPE || length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return std::nullopt;
    if (type == MEDIA_DEVICE_PATH && subType == MEDIA_PIWG_FW_FILE_DP &&
        length == sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH)) {
      EFI_GUID name;
      // Copied out bytewise because nodes are packed back to back and the GUID may be unaligned.
      std::memcpy(&name, bytes + offset + sizeof(EFI_DEVICE_PATH_PROTOCOL), sizeof name);
      return name;
    }
    offset += length;
  }
}

// A record alone is not enough: the handle must also still exist. RemoveImage does not erase the
// record from images_, so the map can hold entries for images already unloaded.
ImageRecord *FindImage(Machine::Impl &m, EFI_HANDLE image) {
  auto found = m.images_.find(image);
  return found == m.images_.end() || m.FindHandle(image) == nullptr ? nullptr : found->second.get();
}

void RemoveImage(Machine::Impl &m, EFI_HANDLE image) {
  ImageRecord *record = FindImage(m, image);
  if (record == nullptr) return;
  // Mirrors CreateImageHandle, which installs the package list only when there is one. Both calls
  // pass the same interface pointers that were installed, so the record's buffers must not be
  // reallocated in between.
  if (!record->HiiPackageList.empty())
    m.Uninstall(image, gEfiHiiPackageListProtocolGuid, record->HiiPackageList.data());
  m.Uninstall(image, gEfiLoadedImageProtocolGuid, &record->Loaded);
}

// A buffer the test registered; its verdict as the answer, with a handle
// that cannot start when Secure Boot would refuse it.
EFI_STATUS LoadImageBytes(Machine::Impl &m, EFI_HANDLE parent, const void *source, UINTN sourceSize,
                          EFI_HANDLE *imageHandle) {
  const auto *bytes = static_cast<const UINT8 *>(source);
  const Machine::Impl::ImageBytes *known = nullptr;
  // There is no early exit, so the last registration of the same bytes wins. The sizes are
  // compared first, which keeps memcmp within both buffers.
  for (const auto &entry : m.imageBytes_)
    if (entry.Bytes.size() == sourceSize && std::memcmp(entry.Bytes.data(), bytes, sourceSize) == 0) known = &entry;
  if (known == nullptr) return EFI_LOAD_ERROR;
  // Other errors end the load without a handle. EFI_SECURITY_VIOLATION goes on, because that
  // answer comes together with an image handle.
  if (EFI_ERROR(known->Verdict) && known->Verdict != EFI_SECURITY_VIOLATION) return known->Verdict;
  EFI_HANDLE image = m.owner_.CreateImageHandle(nullptr, EFI_GUID{});
  if (image == nullptr) return EFI_LOAD_ERROR;
  ImageRecord *record = FindImage(m, image);
  record->Loaded.ParentHandle = parent;
  // The null entry is what makes StartImage refuse the image with EFI_INVALID_PARAMETER.
  record->Main = known->Verdict == EFI_SECURITY_VIOLATION ? nullptr : known->Main;
  *imageHandle = image;
  // May be EFI_SECURITY_VIOLATION even though the handle has been set, so a caller that gives up
  // on the image still has to unload it.
  return known->Verdict;
}

EFI_STATUS EFIAPI LoadImage(BOOLEAN bootPolicy, EFI_HANDLE parent, EFI_DEVICE_PATH_PROTOCOL *devicePath, void *source,
                            UINTN sourceSize, EFI_HANDLE *imageHandle) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("LoadImage", TPL_APPLICATION)) return *fault;
  if (imageHandle == nullptr || FindImage(m, parent) == nullptr) return EFI_INVALID_PARAMETER;
  // The source buffer counts only when there is no device path; with both given, the path decides
  // and the buffer is ignored.
  if (devicePath == nullptr)
    return source == nullptr ? EFI_NOT_FOUND : LoadImageBytes(m, parent, source, sourceSize, imageHandle);
  const std::optional<EFI_GUID> name = FileNodeName(devicePath);
  if (!name) return EFI_NOT_FOUND;
  ImageMain entry = nullptr;
  // Runs through the whole list, so a later registration for the same file name replaces an
  // earlier one.
  for (const auto &[file, main] : m.imageEntries_)
    if (file == *name) entry = main;
  // Without a registered entry the host has nothing it could run.
  if (entry == nullptr) return EFI_LOAD_ERROR;
  // A copy, because FindDevicePath receives the pointer by address and the caller's own variable
  // is not to be involved. The volume starts as null since the status of the lookup is not used.
  EFI_DEVICE_PATH_PROTOCOL *rest = devicePath;
  EFI_HANDLE volume = nullptr;
  FindDevicePath(m, gEfiFirmwareVolume2ProtocolGuid, &rest, &volume);
  EFI_HANDLE image = m.owner_.CreateImageHandle(volume, *name);
  if (image == nullptr) return EFI_LOAD_ERROR;
  ImageRecord *record = FindImage(m, image);
  record->Loaded.ParentHandle = parent;
  record->Main = entry;
  *imageHandle = image;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI StartImage(EFI_HANDLE image, UINTN *exitDataSize, CHAR16 **exitData) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("StartImage", TPL_APPLICATION)) return *fault;
  ImageRecord *record = FindImage(m, image);
  // Started is set by RunImage and not cleared, so an image can be started only once per load.
  if (record == nullptr || record->Main == nullptr || record->Started) return EFI_INVALID_PARAMETER;
  ImageExit exit = m.RunImage(image, record->Main);
  // The exit data passes to the caller, who then has to free it. A caller that gives no place for
  // the pointer cannot do so, so the block is freed here.
  if (exitDataSize != nullptr) *exitDataSize = exit.DataSize;
  if (exitData != nullptr)
    *exitData = exit.Data;
  else if (exit.Data != nullptr)
    m.Free(exit.Data);
  return exit.Status;
}

EFI_STATUS EFIAPI Exit(EFI_HANDLE image, EFI_STATUS status, UINTN exitDataSize, CHAR16 *exitData) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("Exit", TPL_CALLBACK)) return *fault;
  ImageRecord *record = FindImage(m, image);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  // For an image that was loaded but not started, Exit is just an unload and returns normally to
  // its caller.
  if (!record->Started) {
    RemoveImage(m, image);
    return EFI_SUCCESS;
  }
  // Only the innermost image may leave. If A has started B, the list ends with B, and an Exit
  // naming A would unwind the wrong frames.
  if (m.runningImages_.empty() || m.runningImages_.back() != image) {
    m.Violation("Exit of an image that is not the one running");
    return EFI_INVALID_PARAMETER;
  }
  // Does not return: the exception unwinds the image's host frames up to the catch in RunImage,
  // running destructors on the way. A noexcept function in between would end the process.
  throw ImageExit{status, exitDataSize, exitData};
}

EFI_STATUS EFIAPI UnloadImage(EFI_HANDLE image) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("UnloadImage", TPL_CALLBACK)) return *fault;
  ImageRecord *record = FindImage(m, image);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  // A started image must agree to go. Without an Unload function it cannot be removed, and if the
  // function fails the image stays fully installed.
  if (record->Started) {
    if (record->Loaded.Unload == nullptr) return EFI_UNSUPPORTED;
    const EFI_STATUS status = record->Loaded.Unload(image);
    if (EFI_ERROR(status)) return status;
  }
  RemoveImage(m, image);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ExitBootServices(EFI_HANDLE image, UINTN mapKey) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ExitBootServices", TPL_APPLICATION)) return *fault;
  // The key is the count of memory changes, so any allocation or free after GetMemoryMap makes it
  // stale. With a key of 12, one AllocatePool moves the count to 13 and this call fails until the
  // map is read again.
  if (mapKey != m.MemoryMapKey()) return EFI_INVALID_PARAMETER;
  // Notify functions of the group run while exited_ is still false; setting the flag first would
  // change the state they see.
  m.SignalGroup(kExitBootServicesGroup);
  m.exited_ = true;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetNextMonotonicCount(UINT64 *count) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("GetNextMonotonicCount", TPL_HIGH_LEVEL)) return *fault;
  if (count == nullptr) return EFI_INVALID_PARAMETER;
  *count = m.monotonic_++;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetWatchdogTimer(UINTN timeout, UINT64 code, UINTN dataSize, CHAR16 *data) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("SetWatchdogTimer", TPL_CALLBACK)) return *fault;
  // Codes up to 0xFFFF belong to the firmware.
  if (code <= 0xFFFF && timeout != 0) return EFI_INVALID_PARAMETER;
  // Only recorded, with nothing counting down here. A timeout of zero is accepted with any code.
  m.watchdog_ = {timeout, code};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CalculateCrc32(const void *data, UINTN size, UINT32 *crc) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("CalculateCrc32", TPL_HIGH_LEVEL)) return *fault;
  if (data == nullptr || crc == nullptr || size == 0) return EFI_INVALID_PARAMETER;
  *crc = Crc32(data, size);
  return EFI_SUCCESS;
}

void EFIAPI CopyMem(void *destination, const void *source, UINTN length) {
  Current().Enter("CopyMem", TPL_HIGH_LEVEL);
  // Source and destination may overlap, hence memmove. The length test keeps null pointers with a
  // zero length away from the library call, where they would be undefined.
  if (length != 0) std::memmove(destination, source, length);
}

void EFIAPI SetMem(void *buffer, UINTN size, UINT8 value) {
  Current().Enter("SetMem", TPL_HIGH_LEVEL);
  if (size != 0) std::memset(buffer, value, size);
}

EFI_STATUS EFIAPI InstallConfigurationTable(const EFI_GUID *guid, void *table) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("InstallConfigurationTable", TPL_NOTIFY, guid)) return *fault;
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  // Entries are matched by GUID, so a second install replaces the pointer and the list holds at
  // most one entry for each GUID.
  auto found = std::find_if(m.configuration_.begin(), m.configuration_.end(),
                            [&](const EFI_CONFIGURATION_TABLE &entry) { return entry.VendorGuid == *guid; });
  if (table == nullptr) {
    // Removing an entry that does not exist returns early, so the group is not signalled for a
    // change that did not happen.
    if (found == m.configuration_.end()) return EFI_NOT_FOUND;
    m.configuration_.erase(found);
  } else if (found != m.configuration_.end()) {
    found->VendorTable = table;
  } else {
    m.configuration_.push_back({*guid, table});
  }
  // Comes before the signal so that notify functions waiting on this GUID run after the update.
  m.UpdateConfigurationTable();
  m.SignalGroup(*guid);
  return EFI_SUCCESS;
}

}  // namespace

// Runs an entry for both the StartImage service and Machine::StartImage. An image leaves by
// returning, by Exit, which arrives as a thrown ImageExit, or by another exception. Each way pops
// runningImages_ exactly once, which the check in Exit depends on.
ImageExit Machine::Impl::RunImage(EFI_HANDLE image, ImageMain main) {
  ImageRecord *record = FindImage(*this, image);
  if (record != nullptr) record->Started = true;
  runningImages_.push_back(image);
  ImageExit exit{};
  try {
    exit.Status = CallImageEntry(image, &systemTable_, main);
  } catch (const ImageExit &thrown) {
    exit = thrown;
  } catch (...) {
    // Something other than Exit, such as a ResetRequest, passes on to the outer caller. The image
    // is not unloaded on this path.
    runningImages_.pop_back();
    throw;
  }
  runningImages_.pop_back();
  // A driver that fails, or any application that returns, is unloaded.
  // Found again: the image may have loaded others meanwhile.
  const ImageRecord *ran = FindImage(*this, image);
  // CreateImageHandle marks every image as boot services code, so a successful one stays loaded
  // unless its ImageCodeType has been changed to EfiLoaderCode.
  if (ran != nullptr && (EFI_ERROR(exit.Status) || ran->Loaded.ImageCodeType == EfiLoaderCode))
    RemoveImage(*this, image);
  return exit;
}

EFI_HANDLE Machine::CreateImageHandle(EFI_HANDLE volume, const EFI_GUID &fileName,
                                      std::span<const UINT8> hiiPackageList) {
  Impl &m = *impl_;
  // Held on the heap because the installed protocols point into the record. Moving the unique_ptr
  // into images_ leaves those addresses unchanged.
  auto record = std::make_unique<ImageRecord>();
  MEDIA_FW_VOL_FILEPATH_DEVICE_PATH node{};
  // The node is 20 bytes, a 4-byte header and a 16-byte GUID, so its length fits the low byte and
  // the high one is zero.
  node.Header = {MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, {static_cast<UINT8>(sizeof node), 0}};
  node.FvFileName = fileName;
  const EFI_DEVICE_PATH_PROTOCOL end{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}};
  // Holds 24 bytes, the file node and the 4-byte end node that stops FileNodeName. Loaded.FilePath
  // points into this buffer, so it must not be resized later.
  record->FilePath.resize(sizeof node + sizeof end);
  std::memcpy(record->FilePath.data(), &node, sizeof node);
  std::memcpy(record->FilePath.data() + sizeof node, &end, sizeof end);

  EFI_LOADED_IMAGE_PROTOCOL &loaded = record->Loaded;
  loaded.Revision = kLoadedImageRevision;
  // The default for images made by the machine itself; LoadImage and LoadImageBytes overwrite it
  // with the calling image.
  loaded.ParentHandle = m.firmwareImage_;
  loaded.SystemTable = &m.systemTable_;
  loaded.DeviceHandle = volume;
  loaded.FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(record->FilePath.data());
  loaded.ImageCodeType = EfiBootServicesCode;
  loaded.ImageDataType = EfiBootServicesData;

  // A list given by the caller takes precedence; the file's own resource is looked up only when
  // none is passed.
  if (!hiiPackageList.empty())
    record->HiiPackageList.assign(hiiPackageList.begin(), hiiPackageList.end());
  else
    record->HiiPackageList = m.ImageHiiResource(volume, fileName);

  EFI_HANDLE image = m.InstallInternal(nullptr, gEfiLoadedImageProtocolGuid, &record->Loaded);
  // The list is published on the same handle, and only when it has content, since an empty vector
  // has no data to point at.
  if (!record->HiiPackageList.empty())
    m.InstallInternal(image, gEfiHiiPackageListProtocolGuid, record->HiiPackageList.data());
  m.images_[image] = std::move(record);
  return image;
}

void Machine::RegisterImageEntry(const EFI_GUID &fileName, ImageMain main) {
  impl_->imageEntries_.emplace_back(fileName, main);
}

void Machine::RegisterImageBytes(std::span<const UINT8> bytes, ImageMain main, EFI_STATUS verdict) {
  // The bytes are copied, so the caller's buffer may go away after registration.
  impl_->imageBytes_.push_back({std::vector<UINT8>(bytes.begin(), bytes.end()), main, verdict});
}

EFI_STATUS Machine::StartImage(EFI_HANDLE image, ImageMain main) {
  try {
    ImageExit exit = impl_->RunImage(image, main);
    // Only the status is returned, so nobody else could free the exit data.
    if (exit.Data != nullptr) impl_->Free(exit.Data);
    return exit.Status;
  } catch (const ResetRequest &) {
    // A reset unwinds all nested images up to here and becomes a status for the test. The
    // StartImage service has no such catch, so an inner image cannot swallow the reset.
    return EFI_ABORTED;
  }
}

void FillImageServices(EFI_BOOT_SERVICES &table) {
  table.LoadImage = LoadImage;
  table.StartImage = StartImage;
  table.Exit = Exit;
  table.UnloadImage = UnloadImage;
  table.ExitBootServices = ExitBootServices;
}

void FillMiscServices(EFI_BOOT_SERVICES &table) {
  table.GetNextMonotonicCount = GetNextMonotonicCount;
  table.SetWatchdogTimer = SetWatchdogTimer;
  table.CalculateCrc32 = CalculateCrc32;
  table.CopyMem = CopyMem;
  table.SetMem = SetMem;
  table.InstallConfigurationTable = InstallConfigurationTable;
}

// Assigns only the entries the five helpers know; any other field of the table keeps the value it
// had before.
void FillBootServices(EFI_BOOT_SERVICES &table) {
  FillMemoryServices(table);
  FillEventServices(table);
  FillProtocolServices(table);
  FillImageServices(table);
  FillMiscServices(table);
}

}  // namespace sim
