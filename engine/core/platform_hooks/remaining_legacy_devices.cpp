#include "engine/core/platform_hooks/remaining_legacy_devices.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/legacy_groups.h"
#include "platform/services.h"

namespace {

constexpr CHAR16 kBootCurrentName[] = u"BootCurrent";

}  // namespace

void BootRemainingLegacyDevices() {
  EFI_LEGACY_BIOS_PROTOCOL *legacy = LocateLegacyBios();
  if (legacy == nullptr) return;
  UINT16 hddCount = 0;
  UINT16 bbsCount = 0;
  void *hddInfo = nullptr;
  BBS_TABLE *bbs = nullptr;
  if (EFI_ERROR(legacy->GetBbsInfo(legacy, &hddCount, &hddInfo, &bbsCount, &bbs))) return;
  UINT16 current = 0;
  UINTN size = sizeof(current);
  if (EFI_ERROR(gRT->GetVariable(kBootCurrentName, &gEfiGlobalVariableGuid, nullptr, &size, &current)) ||
      size != sizeof(current))
    return;
  const BootOption *option = FindBootOption(current);
  if (option == nullptr || !option->IsLegacyGroup() || option->DeviceCount < 2 || option->DevicePath == nullptr) return;
  for (UINT16 device = 1; device < option->DeviceCount; ++device)
    legacy->LegacyBoot(legacy, option->DevicePath, 0, nullptr);
}
