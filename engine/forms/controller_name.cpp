#include "engine/forms/controller_name.h"

#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/misc.h"

namespace {

constexpr const CHAR8 *kComponentName2Languages[] = {"en-US", "en"};
constexpr CHAR8 kComponentNameLanguage[] = "eng";

// Both component-name protocols share one layout; they differ in language
// codes only.
bool AskDriver(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child, CHAR16 **name) {
  EFI_COMPONENT_NAME2_PROTOCOL *names = nullptr;
  if (!EFI_ERROR(gBS->HandleProtocol(driver, &gEfiComponentName2ProtocolGuid, reinterpret_cast<void **>(&names))))
    for (const CHAR8 *language : kComponentName2Languages)
      if (!EFI_ERROR(names->GetControllerName(names, controller, child, language, name)) && *name != nullptr)
        return true;
  if (!EFI_ERROR(gBS->HandleProtocol(driver, &gEfiComponentNameProtocolGuid, reinterpret_cast<void **>(&names))) &&
      !EFI_ERROR(names->GetControllerName(names, controller, child, kComponentNameLanguage, name)) && *name != nullptr)
    return true;
  return false;
}

}  // namespace

bool GetControllerName(EFI_HANDLE controller, EFI_HANDLE child, CHAR16 **name, UINT8 *childFound) {
  if (controller == nullptr || name == nullptr) return false;
  PoolPtr<EFI_GUID *> protocols;
  UINTN protocolCount = 0;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(controller, protocols.out(), &protocolCount))) return false;
  for (UINTN p = 0; p < protocolCount; ++p) {
    // Disk I/O sits on every block device; its opener names the file
    // system, not the controller.
    if (*protocols[p] == gEfiDiskIoProtocolGuid) continue;
    PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
    UINTN entryCount = 0;
    if (EFI_ERROR(gBS->OpenProtocolInformation(controller, protocols[p], entries.out(), &entryCount))) continue;
    for (UINTN e = 0; e < entryCount; ++e) {
      const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY &entry = entries[e];
      const bool byDriver = (entry.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
      const bool forChild = child != nullptr && (entry.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) != 0 &&
                            entry.ControllerHandle == child;
      if (!byDriver && !forChild) continue;
      if (!AskDriver(entry.AgentHandle, controller, child, name)) continue;
      if (forChild && childFound != nullptr) *childFound = 1;
      return true;
    }
  }
  return false;
}
