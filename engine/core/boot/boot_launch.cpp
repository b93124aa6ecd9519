#include "engine/core/boot/boot_launch.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/boot/short_form_path.h"
#include "engine/core/boot/usb_short_form_path.h"
#include "engine/core/gop_modes.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_logo.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/core/util/named_event.h"
#include "engine/forms/boot_logo_table.h"
#include "engine/forms/device_repair.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/image.h"
#include "platform/uefi/protocols/legacy_bios.h"
#include "platform/uefi/protocols/storage.h"
#include "resources/engine_strings.h"

UINT32 gBootFlow = 0;
UINT64 gKeyOptionNumber = kNoKeyOption;
EFI_HANDLE gLastStartedImage = nullptr;

namespace {

constexpr EFI_GUID kReadyToBootGroup = {0x7CE88FB3, 0x4BD7, 0x4679, {0x87, 0xA8, 0xA8, 0xD8, 0xDE, 0xE5, 0x0D, 0x2B}};
constexpr EFI_STATUS_CODE_TYPE kProgressCode = 0x00000001;
constexpr EFI_STATUS_CODE_TYPE kMajorErrorCode = 0x80000002;
constexpr EFI_STATUS_CODE_VALUE kBootAttemptCode = 0x03051001;
constexpr EFI_STATUS_CODE_VALUE kLoadFailedCode = 0x03051002;
constexpr EFI_STATUS_CODE_VALUE kStartFailedCode = 0x03051003;
constexpr UINTN kFailedImageAttribute = 0x0F;
constexpr UINTN kFileNodeCapacity = 64;  // characters of a file-path node

// Restores the POST state on every way out of a launch.
class PostStateGuard {
 public:
  PostStateGuard() : saved_(gPostState) { gPostState = PostState::Booting; }
  ~PostStateGuard() { gPostState = saved_; }
  PostStateGuard(const PostStateGuard &) = delete;
  PostStateGuard &operator=(const PostStateGuard &) = delete;

 private:
  PostState saved_ = PostState::DriverEntry;
};

void EFIAPI EmptyNotify(EFI_EVENT, void *) {}

constexpr UINT32 kViolationBoxStyle = 5;
constexpr UINT8 kViolationBoxType = 4;
constexpr UINTN kShellTextMode = 3;
constexpr EFI_GUID kShellProtocolGuid = {0x6302D008, 0x7F9B, 0x4F30, {0x87, 0xAC, 0x60, 0xC9, 0xFE, 0xF5, 0xDA, 0x4E}};
constexpr EFI_GUID kShellInterfaceProtocolGuid = {
    0x47C7B223, 0xC42A, 0x11D2, {0x8E, 0x57, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

enum class ViolationSource { LoadImage, LegacyBoot };

bool IsViolation(EFI_STATUS status, ViolationSource source) {
  return status == EFI_SECURITY_VIOLATION || (source == ViolationSource::LoadImage && status == EFI_ACCESS_DENIED);
}

// Tells the user that the image was refused and that the next device
// follows.
void ShowSecurityViolationBox(ViolationSource source) {
  if (gConsoleControl != nullptr) gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenText);
  ResetTextScreen();
  const PostState saved = gPostState;
  gPostState = PostState::GraphicalSetup;
  PoolPtr<CHAR16> title(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::SecureBootViolation), nullptr));
  PoolPtr<CHAR16> message(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::SecureBootViolationText), nullptr));
  UINT16 options[] = {static_cast<UINT16>(EngineString::Ok)};
  UINT8 selection = 0;
  if (title && message && gPostManagerProtocol.DisplayMessageBoxEx != nullptr)
    gPostManagerProtocol.DisplayMessageBoxEx(title.get(), message.get(), nullptr, kViolationBoxStyle, kViolationBoxType,
                                             options, 1, nullptr, 0, &selection, nullptr);
  if (source == ViolationSource::LoadImage && gPostManagerProtocol.InvalidateBootLogo != nullptr)
    gPostManagerProtocol.InvalidateBootLogo();
  gPostState = saved;
}

// A shell started by the image gets a plain text console.
EFI_EVENT gShellEvents[2] = {};

void CloseShellStartEvents() {
  for (EFI_EVENT &event : gShellEvents) {
    if (event != nullptr) gBS->CloseEvent(event);
    event = nullptr;
  }
}

void EFIAPI ShellStarted(EFI_EVENT, void *) {
  if (gPostManagerProtocol.InvalidateBootLogo != nullptr) gPostManagerProtocol.InvalidateBootLogo();
  ClearGraphicsScreen();
  if (gST->ConOut != nullptr) gST->ConOut->ClearScreen(gST->ConOut);
  CloseShellStartEvents();
  if (gST->ConOut != nullptr) {
    gST->ConOut->EnableCursor(gST->ConOut, TRUE);
    gST->ConOut->SetMode(gST->ConOut, kShellTextMode);
  }
}

void ArmShellStartEvents() {
  CloseShellStartEvents();
  const EFI_GUID *protocols[] = {&kShellProtocolGuid, &kShellInterfaceProtocolGuid};
  for (UINTN i = 0; i < 2; ++i) {
    if (EFI_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, ShellStarted, nullptr, &gShellEvents[i]))) continue;
    void *registration = nullptr;
    gBS->RegisterProtocolNotify(protocols[i], gShellEvents[i], &registration);
  }
}

EFI_STATUS SignalReadyToBoot() {
  EFI_EVENT event = nullptr;
  const EFI_STATUS status =
      gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, EmptyNotify, nullptr, &kReadyToBootGroup, &event);
  if (EFI_ERROR(status)) return status;
  gBS->SignalEvent(event);
  gBS->CloseEvent(event);
  return EFI_SUCCESS;
}

// An image starts in the screen mode the POST logo was drawn in, whatever
// mode the setup or a boot menu left since.
void RestorePostScreenMode() {
  if (gLogoScreenWidth == 0 || gLogoScreenHeight == 0) return;
  UINTN width = 0;
  UINTN height = 0;
  GetScreenSize(&width, &height);
  if (width == 0 || height == 0) return;
  if (width != gLogoScreenWidth || height != gLogoScreenHeight) SetNearestGopMode(gLogoScreenWidth, gLogoScreenHeight);
}

bool IsLegacyPath(const EFI_DEVICE_PATH_PROTOCOL *path) {
  return path->Type == BBS_DEVICE_PATH && path->SubType == BBS_BBS_DP;
}

// The platform boots whatever it chose; its image may still start a shell.
EFI_STATUS SpecialFlowBoot(const EFI_DEVICE_PATH_PROTOCOL *path) {
  if (IsLegacyPath(path)) {
    HookBeforeLegacyBoot();
    RemoveBootLogoTable();
  } else {
    HookBeforeStartImage();
    CloseShellStartEvents();
    RestorePostScreenMode();
    SignalNamedEvent(gBeforeImageStartEventGuid);
    ArmShellStartEvents();
  }
  PLATFORM_SPECIAL_BOOT_PROTOCOL *platform = nullptr;
  if (EFI_ERROR(
          gBS->LocateProtocol(&gPlatformSpecialBootProtocolGuid, nullptr, reinterpret_cast<void **>(&platform))) ||
      platform == nullptr)
    return EFI_UNSUPPORTED;
  return platform->Boot();
}

// The legacy system draws in text mode and leaves no place for the
// operating system to find our logo.
void LeaveGraphicsForLegacyBoot() {
  if (gConsoleControl == nullptr) return;
  EFI_CONSOLE_CONTROL_SCREEN_MODE mode = EfiConsoleControlScreenText;
  BOOLEAN graphics = FALSE;
  BOOLEAN locked = FALSE;
  if (EFI_ERROR(gConsoleControl->GetMode(gConsoleControl, &mode, &graphics, &locked)) ||
      mode == EfiConsoleControlScreenText)
    return;
  gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenText);
  InvalidateBootLogoTable();
}

EFI_STATUS LegacyBoot(const EFI_DEVICE_PATH_PROTOCOL *path) {
  LeaveGraphicsForLegacyBoot();
  HookBeforeLegacyBoot();
  RemoveBootLogoTable();
  EFI_LEGACY_BIOS_PROTOCOL *legacy = LocateLegacyBios();
  // Without a compatibility module there is nothing that could boot it.
  if (legacy == nullptr) return EFI_UNSUPPORTED;
  const EFI_STATUS status = legacy->LegacyBoot(legacy, const_cast<EFI_DEVICE_PATH_PROTOCOL *>(path), 0, nullptr);
  if (IsViolation(status, ViolationSource::LegacyBoot)) ShowSecurityViolationBox(ViolationSource::LegacyBoot);
  HookAfterLegacyBoot();
  return status;
}

// The device path of a handle followed by a file-path node.
EFI_DEVICE_PATH_PROTOCOL *FilePathOn(EFI_HANDLE device, const CHAR16 *file) {
  EFI_DEVICE_PATH_PROTOCOL *devicePath = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(device, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&devicePath))))
    return nullptr;
  const UINTN characters = StrLen(file) + 1;
  if (characters > kFileNodeCapacity) return nullptr;
  UINT8 node[sizeof(EFI_DEVICE_PATH_PROTOCOL) + kFileNodeCapacity * sizeof(CHAR16)] = {};
  const UINTN length = sizeof(EFI_DEVICE_PATH_PROTOCOL) + characters * sizeof(CHAR16);
  node[0] = MEDIA_DEVICE_PATH;
  node[1] = MEDIA_FILEPATH_DP;
  node[2] = static_cast<UINT8>(length);
  node[3] = static_cast<UINT8>(length >> 8);
  CopyMem(node + sizeof(EFI_DEVICE_PATH_PROTOCOL), file, characters * sizeof(CHAR16));
  return AppendDevicePathNode(devicePath, reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(node));
}

// Reading block 0 wakes media that report a change only when read.
void WakeMedia(EFI_HANDLE device) {
  EFI_BLOCK_IO_PROTOCOL *blockIo = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(device, &gEfiBlockIoProtocolGuid, reinterpret_cast<void **>(&blockIo))) ||
      blockIo == nullptr || blockIo->Media == nullptr || blockIo->Media->BlockSize == 0 ||
      blockIo->ReadBlocks == nullptr)
    return;
  PoolPtr<UINT8> block(static_cast<UINT8 *>(AllocatePool(blockIo->Media->BlockSize)));
  if (block) blockIo->ReadBlocks(blockIo, blockIo->Media->MediaId, 0, blockIo->Media->BlockSize, block.get());
}

EFI_STATUS LoadRemovableDefaultOn(EFI_HANDLE device, EFI_HANDLE *image) {
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> file(FilePathOn(device, kRemovableMediaFile));
  if (!file) return EFI_NOT_FOUND;
  WakeMedia(device);
  return gBS->LoadImage(TRUE, gImageHandle, file.get(), nullptr, 0, image);
}

// A USB short form names no volume: the first file system on a fitting
// device that holds a loadable default is the one.
EFI_STATUS LoadUsbRemovableDefault(const EFI_DEVICE_PATH_PROTOCOL *path, EFI_HANDLE *image) {
  const UsbBootVolumes volumes = FindUsbShortFormVolumes(path);
  bool refused = false;
  for (UINTN i = 0; i < volumes.Count; ++i) {
    const EFI_STATUS status = LoadRemovableDefaultOn(volumes.Handles[i], image);
    if (!EFI_ERROR(status)) return EFI_SUCCESS;
    refused = refused || IsViolation(status, ViolationSource::LoadImage);
  }
  // One box for the device, however many of its volumes were refused.
  if (refused) ShowSecurityViolationBox(ViolationSource::LoadImage);
  return EFI_NOT_FOUND;
}

// The removable-media default on the file system the whole path names.
EFI_STATUS LoadRemovableDefault(const EFI_DEVICE_PATH_PROTOCOL *path, EFI_HANDLE *image) {
  if (IsUsbShortFormPath(path)) return LoadUsbRemovableDefault(path, image);
  EFI_DEVICE_PATH_PROTOCOL *rest = const_cast<EFI_DEVICE_PATH_PROTOCOL *>(path);
  EFI_HANDLE device = nullptr;
  if (EFI_ERROR(gBS->LocateDevicePath(&gEfiSimpleFileSystemProtocolGuid, &rest, &device)) || !IsDevicePathEnd(rest))
    return EFI_NOT_FOUND;
  const EFI_STATUS status = LoadRemovableDefaultOn(device, image);
  if (IsViolation(status, ViolationSource::LoadImage)) ShowSecurityViolationBox(ViolationSource::LoadImage);
  return status;
}

EFI_STATUS LoadBootImage(const EFI_DEVICE_PATH_PROTOCOL *path, EFI_HANDLE *image) {
  auto *mutablePath = const_cast<EFI_DEVICE_PATH_PROTOCOL *>(path);
  EFI_STATUS status = gBS->LoadImage(TRUE, gImageHandle, mutablePath, nullptr, 0, image);
  if (!EFI_ERROR(status)) return status;
  if (IsViolation(status, ViolationSource::LoadImage)) ShowSecurityViolationBox(ViolationSource::LoadImage);
  // Only a device that has changed is worth a second load.
  BOOLEAN repaired = FALSE;
  if (!EFI_ERROR(RepairDeviceIfUnhealthy(path, &repaired)) && repaired) {
    status = gBS->LoadImage(TRUE, gImageHandle, mutablePath, nullptr, 0, image);
    if (!EFI_ERROR(status)) return status;
    if (IsViolation(status, ViolationSource::LoadImage)) ShowSecurityViolationBox(ViolationSource::LoadImage);
  }
  const EFI_STATUS fallback = LoadRemovableDefault(path, image);
  return fallback == EFI_NOT_FOUND ? status : fallback;
}

void RestoreConsoleAfterFailedStart() {
  if (gST->ConOut == nullptr) return;
  gST->ConOut->EnableCursor(gST->ConOut, FALSE);
  gST->ConOut->SetAttribute(gST->ConOut, kFailedImageAttribute);
  gST->ConOut->ClearScreen(gST->ConOut);
}

EFI_STATUS ImageBoot(const EFI_DEVICE_PATH_PROTOCOL *path, const void *loadOptions, UINT32 loadOptionsSize,
                     BOOLEAN reportErrors) {
  const EFI_TPL caller = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);
  // A short-form path names its partition only; boot the full path.
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> expanded = ExpandShortFormHardDrivePath(path);
  if (expanded) path = expanded.get();
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = LoadBootImage(path, &image);
  if (EFI_ERROR(status)) {
    if (reportErrors) ReportStatusCode(kMajorErrorCode, kLoadFailedCode);
  } else {
    if (gST->ConOut != nullptr) gST->ConOut->EnableCursor(gST->ConOut, FALSE);
    EFI_LOADED_IMAGE_PROTOCOL *loaded = nullptr;
    if (!EFI_ERROR(gBS->HandleProtocol(image, &gEfiLoadedImageProtocolGuid, reinterpret_cast<void **>(&loaded)))) {
      loaded->LoadOptions = const_cast<void *>(loadOptions);
      loaded->LoadOptionsSize = loadOptionsSize;
    }
    HookBeforeStartImage();
    RestorePostScreenMode();
    SignalNamedEvent(gBeforeImageStartEventGuid);
    ArmShellStartEvents();
    gLastStartedImage = image;
    status = gBS->StartImage(image, nullptr, nullptr);
    CloseShellStartEvents();
    HookAfterStartImage();
    SignalNamedEvent(gAfterBootAttemptEventGuid);
    ClearGraphicsScreen();
    if (EFI_ERROR(status)) {
      if (reportErrors) ReportStatusCode(kMajorErrorCode, kStartFailedCode);
      RestoreConsoleAfterFailedStart();
    }
  }
  if (caller > TPL_APPLICATION) gBS->RaiseTPL(caller);
  return status;
}

EFI_STATUS LaunchNumbered(BootOption &option, const UINT16 *order, UINTN orderCount, bool preparePriorities) {
  const UINT16 number = option.Number;
  gRT->SetVariable(u"BootCurrent", &gEfiGlobalVariableGuid,
                   EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS, sizeof(number), &number);
  if (preparePriorities && !IsBootFlow(BootFlow::Special) && option.IsLegacyGroup())
    PrepareLegacyPriorities(option, order, orderCount);
  const EFI_STATUS status =
      LaunchBootOption(option.DevicePath, option.LoadData, static_cast<UINT32>(option.LoadDataSize), TRUE);
  gRT->SetVariable(u"BootCurrent", &gEfiGlobalVariableGuid, 0, 0, nullptr);
  return status;
}

}  // namespace

EFI_STATUS LaunchBootOption(const EFI_DEVICE_PATH_PROTOCOL *path, const void *loadOptions, UINT32 loadOptionsSize,
                            BOOLEAN reportErrors) {
  if (path == nullptr) return EFI_INVALID_PARAMETER;
  PostStateGuard postState;
  EFI_STATUS status = SignalReadyToBoot();
  if (EFI_ERROR(status)) return status;
  ReportStatusCode(kProgressCode, kBootAttemptCode);
  if (IsBootFlow(BootFlow::Special)) {
    status = SpecialFlowBoot(path);
    SignalNamedEvent(gAfterBootAttemptEventGuid);
    return status;
  }
  gScreenColumns = kTextScreenMaxColumns;
  gScreenRows = kTextScreenMaxRows;
  if (IsLegacyPath(path)) {
    status = LegacyBoot(path);
  } else {
    return ImageBoot(path, loadOptions, loadOptionsSize, reportErrors);
  }
  SignalNamedEvent(gAfterBootAttemptEventGuid);
  return status;
}

EFI_STATUS BootOptionByNumber(UINT16 number, const UINT16 *order, UINTN orderCount) {
  BootOption *option = FindBootOption(number);
  if (option == nullptr) return EFI_NOT_FOUND;
  return LaunchNumbered(*option, order, orderCount, true);
}

EFI_STATUS BootNthOption(UINT32 n, UINTN inBootOrder) {
  HookBeforeBootEntry();
  if (gBootOptionCount == 0) return EFI_NOT_FOUND;
  const BootEntry entry = FindBootEntry(n, inBootOrder != 0 ? TRUE : FALSE);
  if (entry.Option == nullptr) return EFI_OUT_OF_RESOURCES;
  if (entry.Option->IsLegacyGroup() && EFI_ERROR(PrioritizeLegacyDevice(*entry.Option, entry.Device)))
    return EFI_UNSUPPORTED;
  return LaunchNumbered(*entry.Option, nullptr, 0, false);
}

EFI_STATUS BootFirmwareVolumeFile(const EFI_GUID &file) {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiFirmwareVolume2ProtocolGuid, nullptr, &count, &handles)))
    return EFI_UNSUPPORTED;
  PoolPtr<EFI_HANDLE> owned(handles);
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (UINTN i = 0; i < count; ++i) {
    EFI_DEVICE_PATH_PROTOCOL *volumePath = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&volumePath))))
      continue;
    MEDIA_FW_VOL_FILEPATH_DEVICE_PATH node{};
    node.Header.Type = MEDIA_DEVICE_PATH;
    node.Header.SubType = MEDIA_PIWG_FW_FILE_DP;
    node.Header.Length[0] = sizeof(node);
    node.FvFileName = file;
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> path(AppendDevicePathNode(volumePath, &node.Header));
    if (!path) continue;
    status = LaunchBootOption(path.get(), nullptr, 0, FALSE);
    if (!EFI_ERROR(status)) break;
  }
  return status;
}

EFI_STATUS BootFileOnAnyFileSystem(const CHAR16 *filePath) {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiSimpleFileSystemProtocolGuid, nullptr, &count, &handles)))
    return EFI_UNSUPPORTED;
  PoolPtr<EFI_HANDLE> owned(handles);
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (UINTN i = 0; i < count; ++i) {
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> path(FilePathOn(handles[i], filePath));
    if (!path) continue;
    status = LaunchBootOption(path.get(), nullptr, 0, FALSE);
    if (!EFI_ERROR(status)) break;
  }
  return status;
}

EFI_STATUS BootRecordedKeyOption() {
  if (gKeyOptionNumber == kNoKeyOption) return EFI_NOT_FOUND;
  return BootOptionByNumber(static_cast<UINT16>(gKeyOptionNumber), nullptr, 0);
}

EFI_STATUS RequestSpecialBootFlow() {
  gBootFlow = static_cast<UINT32>(BootFlow::Special);
  return EFI_SUCCESS;
}
