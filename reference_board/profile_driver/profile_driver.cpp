// The board's profile driver: a form with one action, "Open O.C. Profile",
// that asks the setup to open its profile page with this driver's routine.
// The routine's image holds the board's settings stores as the setup holds
// them now; loading one writes them back into the setup's values, which
// the user then saves or discards as any other change.
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/protocols/setup_interface.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/common/vendor_device_path.h"
#include "reference_board/profile_driver/profile_forms.h"
#include "reference_board/profile_driver/profile_forms_package.h"
#include "reference_board/profile_driver/profile_image.h"
#include "reference_board/setup_forms/setup_layout.h"

namespace board::profile_driver {
namespace {

// {3C8E51A2-7D14-4B9F-A60E-52D91B7C4409}: the driver's own device.
constexpr EFI_GUID kProfileDeviceGuid = {0x3C8E51A2, 0x7D14, 0x4B9F, {0xA6, 0x0E, 0x52, 0xD9, 0x1B, 0x7C, 0x44, 0x09}};

board::VendorDevicePath gDevicePath = board::VendorPathOf(kProfileDeviceGuid);

struct StoreName {
  const CHAR16 *Name;
  const EFI_GUID *Guid;
};

// The stores a profile covers, in image order.
constexpr StoreName kStores[] = {
    {setup_forms::kSetupName, &setup_forms::kSetupGuid},
    {setup_forms::kOverclockName, &setup_forms::kOverclockGuid},
};
constexpr UINTN kStoreCount = sizeof(kStores) / sizeof(kStores[0]);

EFI_HANDLE gDriverHandle = nullptr;
EFI_HII_HANDLE gHiiHandle = nullptr;

void Trace(const CHAR8 *format, EFI_STATUS status) {
  CHAR8 line[96];
  const CHAR8 *name = StatusToName(status);
  AsciiSPrint(line, sizeof(line), format, name != nullptr ? name : "?");
  WriteDebugLine(std::string_view(line, AsciiStrLen(line)));
}

SetupInterfaceProtocol *SetupInterface() {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gSetupInterfaceProtocolGuid, nullptr, &interface))) return nullptr;
  return static_cast<SetupInterfaceProtocol *>(interface);
}

// The setup's own values of the stores; false when one is missing.
bool CurrentStores(SetupInterfaceProtocol *setup, ProfileStore (&stores)[kStoreCount]) {
  for (UINTN index = 0; index < kStoreCount; ++index) {
    UINT8 *bytes = nullptr;
    UINT64 size = 0;
    if (EFI_ERROR(setup->FindVariableByName(kStores[index].Name, kStores[index].Guid, &bytes, &size)) ||
        bytes == nullptr || size == 0)
      return false;
    stores[index] = {bytes, static_cast<UINT32>(size)};
  }
  return true;
}

EFI_STATUS EFIAPI ProfileRoutine(UINTN operation, void **buffer, UINTN *size) {
  SetupInterfaceProtocol *setup = SetupInterface();
  ProfileStore stores[kStoreCount];
  if (setup == nullptr || buffer == nullptr || size == nullptr || !CurrentStores(setup, stores)) return EFI_NOT_READY;
  if (operation == kProfileExport) {
    UINTN length = 0;
    PoolPtr<UINT8> image = BuildProfileImage(stores, &length);
    if (!image) return EFI_OUT_OF_RESOURCES;
    *buffer = image.release();
    *size = length;
    Trace("Board: profile exported: %a", EFI_SUCCESS);
    return EFI_SUCCESS;
  }
  if (operation != kProfileImport || *buffer == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status =
      ApplyProfileImage(std::span<const UINT8>(static_cast<const UINT8 *>(*buffer), *size), stores);
  Trace("Board: profile import: %a", status);
  return status;
}

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *) {
  if (progress != nullptr) *progress = const_cast<EFI_STRING>(request);
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *configuration,
                              EFI_STRING *progress) {
  if (progress != nullptr) *progress = const_cast<EFI_STRING>(configuration);
  return EFI_NOT_FOUND;
}

// The action opens the page when it is chosen (the browser's CHANGING of
// an action); the setup tells of a missing stick itself.
EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           UINT8, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *request) {
  if (request != nullptr) *request = EFI_BROWSER_ACTION_REQUEST_NONE;
  if (question != kOpenProfileQuestion) return EFI_UNSUPPORTED;
  if (action == EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
  if (action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
  SetupInterfaceProtocol *setup = SetupInterface();
  if (setup == nullptr) return EFI_NOT_READY;
  const EFI_STATUS status = setup->LaunchProfilePage(ProfileRoutine);
  Trace("Board: profile page returned: %a", status);
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess = {ExtractConfig, RouteConfig, Callback};

EFI_STATUS Register() {
  EFI_HII_DATABASE_PROTOCOL *database = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, reinterpret_cast<void **>(&database));
  if (EFI_ERROR(status)) return status;
  status = gBS->InstallMultipleProtocolInterfaces(&gDriverHandle, &gEfiDevicePathProtocolGuid, &gDevicePath,
                                                  &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  if (EFI_ERROR(status)) return status;
  status = database->NewPackageList(
      database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(kProfilePackageList), gDriverHandle, &gHiiHandle);
  if (EFI_ERROR(status)) {
    gBS->UninstallMultipleProtocolInterfaces(gDriverHandle, &gEfiDevicePathProtocolGuid, &gDevicePath,
                                             &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  }
  return status;
}

}  // namespace
}  // namespace board::profile_driver

EFI_STATUS EFIAPI ProfileDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  using namespace board::profile_driver;
  RecordImageServices(imageHandle, systemTable);
  const EFI_STATUS status = Register();
  Trace("Board: profile driver registered: %a", status);
  return status;
}
