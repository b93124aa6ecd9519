#include "engine/forms/driver_health/driver_health_names.h"

#include "engine/core/boot/device_path_text.h"
#include "engine/core/util/debug.h"
#include "engine/forms/driver_health/driver_health_drivers.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"

namespace {

constexpr UINTN kDriverHandleTextCharacters = 30;
constexpr UINTN kControllerFallbackCharacters = 50;

// The name with the status, or a copy of the name alone when the status is
// unknown or the joined text does not fit in memory.
CHAR16 *NameWithStatus(const CHAR16 *name, const CHAR16 *status) {
  if (status != nullptr) {
    if (CHAR16 *joined = JoinNameAndStatus(name, status)) return joined;
  }
  return StrDuplicate(name);
}

EFI_COMPONENT_NAME2_PROTOCOL *ComponentNames(EFI_HANDLE handle) {
  EFI_COMPONENT_NAME2_PROTOCOL *names = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiComponentName2ProtocolGuid, reinterpret_cast<void **>(&names))))
    return nullptr;
  return names;
}

}  // namespace

CHAR16 *GetDriverHealthDriverName(UINT16 n) {
  const std::optional<DriverHealthDriver> driver = FindDriverHealthDriver(n);
  if (!driver) return nullptr;
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  const EFI_STATUS read =
      driver->Protocol->GetHealthStatus(driver->Protocol, nullptr, nullptr, &status, nullptr, nullptr);
  const CHAR16 *statusText = EFI_ERROR(read) ? nullptr : DriverHealthStatusText(status);

  if (EFI_COMPONENT_NAME2_PROTOCOL *names = ComponentNames(driver->Handle)) {
    PoolPtr<CHAR8> language = FirstSupportedLanguage(*names);
    CHAR16 *name = nullptr;
    if (language && !EFI_ERROR(names->GetDriverName(names, language.get(), &name)) && name != nullptr)
      return NameWithStatus(name, statusText);
  }
  EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
  if (!EFI_ERROR(gBS->HandleProtocol(driver->Handle, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path))) &&
      path != nullptr) {
    PoolPtr<CHAR16> text(DevicePathToText(path));
    if (text) return NameWithStatus(text.get(), statusText);
  }
  auto *text = static_cast<CHAR16 *>(AllocatePool(kDriverHandleTextCharacters * sizeof(CHAR16)));
  if (text != nullptr)
    UnicodeSPrint(text, kDriverHandleTextCharacters, u"Driver At Handle %lx",
                  static_cast<UINT64>(reinterpret_cast<UINTN>(driver->Handle)));
  return text;
}

CHAR16 *GetDriverHealthControllerName(DriverHealthNode *node) {
  if (node == nullptr || gDriverHealthProtocol == nullptr) return nullptr;
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  if (EFI_ERROR(gDriverHealthProtocol->GetHealthStatus(gDriverHealthProtocol, node->ControllerHandle, node->ChildHandle,
                                                       &status, nullptr, nullptr)))
    return nullptr;
  node->HealthStatus = status;
  DebugTrace(0, "Foyer: driver health controller reads status %d\n", status);
  const CHAR16 *statusText = DriverHealthStatusText(status);

  CHAR16 *name = nullptr;
  if (EFI_COMPONENT_NAME2_PROTOCOL *names = ComponentNames(gDriverHealthDriverHandle)) {
    PoolPtr<CHAR8> language = FirstSupportedLanguage(*names);
    if (!language ||
        EFI_ERROR(names->GetControllerName(names, node->ControllerHandle, node->ChildHandle, language.get(), &name)))
      name = nullptr;
  }
  PoolPtr<CHAR16> fallback;
  if (name == nullptr) {
    fallback.reset(static_cast<CHAR16 *>(AllocatePool(kControllerFallbackCharacters * sizeof(CHAR16))));
    if (!fallback) return nullptr;
    UnicodeSPrint(fallback.get(), kControllerFallbackCharacters, u"Controller %lx Child %lx",
                  static_cast<UINT64>(reinterpret_cast<UINTN>(node->ControllerHandle)),
                  static_cast<UINT64>(reinterpret_cast<UINTN>(node->ChildHandle)));
    name = fallback.get();
  }
  if (statusText == nullptr) return StrDuplicate(name);
  return JoinNameAndStatus(name, statusText);
}
