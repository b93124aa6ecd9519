// A storage driver of the board whose one controller starts out needing a
// repair: it reports "repair required" for the controller (and for itself)
// until Repair has run once, then healthy. It names itself and the
// controller, and writes each repair to the debug console.
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/misc.h"
#include "reference_board/common/debug_port.h"

namespace board {
namespace {

#pragma pack(push, 1)
struct ControllerPath {
  EFI_DEVICE_PATH_PROTOCOL Vendor;
  EFI_GUID Guid;
  EFI_DEVICE_PATH_PROTOCOL End;
};
#pragma pack(pop)
static_assert(sizeof(ControllerPath) == 24);

constexpr EFI_GUID kControllerGuid = {0x4C7D1E93, 0x0B6A, 0x4F25, {0x8E, 0x31, 0xA2, 0x5F, 0x9D, 0x06, 0xC4, 0x7B}};
constexpr UINT8 kHardwareVendorSubType = 4;

ControllerPath gControllerPath = {
    {HARDWARE_DEVICE_PATH, kHardwareVendorSubType, {sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(EFI_GUID), 0}},
    kControllerGuid,
    {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {sizeof(EFI_DEVICE_PATH_PROTOCOL), 0}},
};

EFI_HANDLE gDriver = nullptr;
EFI_HANDLE gController = nullptr;
UINTN gRepairs = 0;

CHAR8 gLanguages[] = "en-US;en";
CHAR16 gDriverName[] = u"Reference Storage Driver";
CHAR16 gControllerName[] = u"Reference Disk Controller";

EFI_DRIVER_HEALTH_STATUS State() {
  return gRepairs == 0 ? EfiDriverHealthStatusRepairRequired : EfiDriverHealthStatusHealthy;
}

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL *, EFI_HANDLE controller, EFI_HANDLE child,
                                  EFI_DRIVER_HEALTH_STATUS *status, EFI_DRIVER_HEALTH_HII_MESSAGE **messages,
                                  EFI_HII_HANDLE *form) {
  if (status == nullptr) return EFI_INVALID_PARAMETER;
  if (messages != nullptr) *messages = nullptr;
  if (form != nullptr) *form = nullptr;
  if (controller == nullptr && child == nullptr) {
    *status = State();
    return EFI_SUCCESS;
  }
  if (controller != gController || child != nullptr) return EFI_UNSUPPORTED;
  *status = State();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL *, EFI_HANDLE controller, EFI_HANDLE child,
                         EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
  if (controller != gController || child != nullptr) return EFI_UNSUPPORTED;
  ++gRepairs;
  CHAR8 line[64] = {};
  AsciiSPrint(line, sizeof(line), "Board: driver health repair %d", static_cast<INT32>(gRepairs));
  WriteDebugLine(reinterpret_cast<const char *>(line));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL *, const CHAR8 *, CHAR16 **name) {
  if (name == nullptr) return EFI_INVALID_PARAMETER;
  *name = gDriverName;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL *, EFI_HANDLE controller, EFI_HANDLE child,
                                    const CHAR8 *, CHAR16 **name) {
  if (name == nullptr) return EFI_INVALID_PARAMETER;
  if (controller != gController || child != nullptr) return EFI_UNSUPPORTED;
  *name = gControllerName;
  return EFI_SUCCESS;
}

EFI_DRIVER_HEALTH_PROTOCOL gHealth = {GetHealthStatus, Repair};
EFI_COMPONENT_NAME2_PROTOCOL gNames = {GetDriverName, GetControllerName, gLanguages};

}  // namespace
}  // namespace board

EFI_STATUS EFIAPI DriverHealthEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *) {
  using namespace board;
  EFI_STATUS status =
      gBS->InstallProtocolInterface(&gController, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE, &gControllerPath);
  if (EFI_ERROR(status)) return status;
  gDriver = imageHandle;
  status = gBS->InstallMultipleProtocolInterfaces(&gDriver, &gEfiDriverHealthProtocolGuid, &gHealth,
                                                  &gEfiComponentName2ProtocolGuid, &gNames, nullptr);
  if (!EFI_ERROR(status)) WriteDebugLine("Board: driver health ready");
  return status;
}
