// The engine's setup interface protocol and its installation once the
// setup pages are loaded.
#include "engine/core/cached_values.h"
#include "engine/core/graphical_setup.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/save/load_defaults.h"
#include "engine/core/setup_data.h"
#include "engine/core/setup_interface_protocol.h"
#include "engine/core/util/named_event.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/hii_strings.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/storage.h"

UINT64 gEntryBoxBusyFlags = 0;
EFI_STATUS (*gProfilePageLauncher)(ProfileCallback callback) = nullptr;

namespace {

constexpr UINT8 kOneButtonBox = 1;
constexpr const CHAR16 *kProfileNoUsbTitle = u"Unable to launch O.C. Profile";
constexpr const CHAR16 *kProfileNoUsbText =
    u"Please ensure that USB flash drive with corresponding \nfiles is plugged in, and try again.";

bool gSetupInterfaceInstalled = false;
POST_MANAGER_PROTOCOL *gBoxPostManager = nullptr;

// Located on first use; later calls reuse it.
POST_MANAGER_PROTOCOL *BoxPostManager() {
  if (gBoxPostManager == nullptr) {
    void *interface = nullptr;
    if (!EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, &interface)))
      gBoxPostManager = static_cast<POST_MANAGER_PROTOCOL *>(interface);
  }
  return gBoxPostManager;
}

EFI_STATUS EFIAPI GetVariableTables(SetupVariableTables *tables) {
  if (tables != nullptr) {
    tables->Cache = &gVariableCache;
    tables->VariableInfo = gVariableInfoTable;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteVariableByIndexMember(UINT32 index, const void *buffer, UINT64 size) {
  if (buffer == nullptr || index >= SetupVariableCount()) return EFI_INVALID_PARAMETER;
  return WriteVariableByIndex(index, buffer, size);
}

void *EFIAPI ReadVariableByIndexMember(UINT32 index, UINT64 *size) {
  UINT64 ignored = 0;
  return ReadVariableByIndex(index, size != nullptr ? size : &ignored);
}

UINT8 ShowTextBox(const CHAR16 *title, const CHAR16 *message, UINT8 type) {
  POST_MANAGER_PROTOCOL *postManager = BoxPostManager();
  if (postManager == nullptr) return kSetupMessageBoxFailed;
  UINT8 choice = 0;
  const EFI_STATUS status =
      postManager->DisplayMessageBox(const_cast<CHAR16 *>(title), const_cast<CHAR16 *>(message), type, &choice);
  return EFI_ERROR(status) ? kSetupMessageBoxFailed : choice;
}

UINT8 EFIAPI ShowMessageBoxMember(const void *request, UINT8 type) {
  if (request == nullptr) return kSetupMessageBoxFailed;
  MessageBoxRecord record{};
  CopyMem(&record, request, sizeof(record));
  const auto handle = reinterpret_cast<EFI_HII_HANDLE>(record.HiiHandle);
  PoolPtr<CHAR16> title(GetHiiStringCopy(handle, record.Title, nullptr));
  PoolPtr<CHAR16> message(GetHiiStringCopy(handle, record.Message, nullptr));
  if (!title || !message) return kSetupMessageBoxFailed;
  return ShowTextBox(title.get(), message.get(), type);
}

// Names compare character by character up to and with the terminator, so
// that a prefix of a name does not match it.
template <UINTN N>
bool SameName(const CHAR16 (&recorded)[N], const CHAR16 *name) {
  for (UINTN i = 0; i < N; ++i) {
    if (recorded[i] != name[i]) return false;
    if (name[i] == 0) return true;
  }
  return false;
}

EFI_STATUS EFIAPI FindVariableByName(const CHAR16 *name, const EFI_GUID *guid, UINT8 **buffer, UINT64 *size) {
  if (name == nullptr || guid == nullptr || buffer == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  for (UINT32 i = 0; i < SetupVariableCount(); ++i) {
    const VariableInfo *info = SetupVariableInfo(i);
    if (info == nullptr || !SameName(info->Name, name) || !(info->VendorGuid == *guid)) continue;
    const VariableCacheEntry *entry = gVariableCache.Entry(i);
    *buffer = entry != nullptr ? entry->Buffer : nullptr;
    *size = entry != nullptr ? entry->Size : 0;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

UINT64 EFIAPI GetInputBusyFlags() { return gEntryBoxBusyFlags; }

UINTN EFIAPI Reserved6() { return 0; }

EFI_STATUS EFIAPI ShowEditBoxMember(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID text, CHAR16 *buffer,
                                    UINTN size) {
  if (buffer == nullptr || size == 0) return EFI_INVALID_PARAMETER;
  ShowEditBox(handle, title, text, buffer, size);
  return EFI_SUCCESS;
}

bool IsUsbPath(const EFI_DEVICE_PATH_PROTOCOL *node) {
  for (; node != nullptr && !IsDevicePathEnd(node); node = NextDevicePathNode(node))
    if (node->Type == MESSAGING_DEVICE_PATH && node->SubType == MSG_USB_DP) return true;
  return false;
}

// Whether a file-system volume sits on a USB device.
bool UsbVolumePresent() {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiSimpleFileSystemProtocolGuid, nullptr, &count, handles.out())))
    return false;
  for (UINTN i = 0; i < count; ++i) {
    void *path = nullptr;
    if (!EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiDevicePathProtocolGuid, &path)) &&
        IsUsbPath(static_cast<const EFI_DEVICE_PATH_PROTOCOL *>(path)))
      return true;
  }
  return false;
}

// The settings profiles live on a USB stick; without one the user is told
// so. A board without a profile page refuses the request.
EFI_STATUS EFIAPI LaunchProfilePage(ProfileCallback callback) {
  if (!UsbVolumePresent()) {
    ShowTextBox(kProfileNoUsbTitle, kProfileNoUsbText, kOneButtonBox);
    return EFI_LOAD_ERROR;
  }
  if (gProfilePageLauncher == nullptr) return EFI_UNSUPPORTED;
  return gProfilePageLauncher(callback);
}

EFI_STATUS EFIAPI LoadOptimalDefaults() {
  LoadDefaultValues(&gStdDefaultsCache, nullptr);
  return EFI_SUCCESS;
}

}  // namespace

SetupInterfaceProtocol gSetupInterfaceProtocol = {GetVariableTables,
                                                  WriteVariableByIndexMember,
                                                  ReadVariableByIndexMember,
                                                  ShowMessageBoxMember,
                                                  FindVariableByName,
                                                  GetInputBusyFlags,
                                                  Reserved6,
                                                  ShowEditBoxMember,
                                                  LaunchProfilePage,
                                                  LoadOptimalDefaults};

void InstallSetupInterface() {
  if (gSetupInterfaceInstalled) return;
  EFI_HANDLE handle = gImageHandle;
  if (EFI_ERROR(gBS->InstallProtocolInterface(&handle, &gSetupInterfaceProtocolGuid, EFI_NATIVE_INTERFACE,
                                              &gSetupInterfaceProtocol)))
    return;
  gSetupInterfaceInstalled = true;
  SignalNamedEvent(gSetupInterfaceReadyGuid);
}
