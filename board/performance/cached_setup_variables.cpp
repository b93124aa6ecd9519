#include "board/performance/cached_setup_variables.h"

#include "platform/services.h"

EFI_STATUS LocateSetupInterface() {
  if (gSetupInterface != nullptr) return EFI_SUCCESS;
  void *found = nullptr;
  const EFI_STATUS status = gBS->LocateProtocol(const_cast<EFI_GUID *>(&gSetupInterfaceProtocolGuid), nullptr, &found);
  if (!EFI_ERROR(status)) gSetupInterface = static_cast<SetupInterfaceProtocol *>(found);
  return status;
}

std::span<UINT8> CachedSetupVariable(const CHAR16 *name, const EFI_GUID &guid) {
  if (gSetupInterface == nullptr || gSetupInterface->FindVariableByName == nullptr) return {};
  UINT8 *buffer = nullptr;
  UINT64 size = 0;
  if (EFI_ERROR(gSetupInterface->FindVariableByName(name, &guid, &buffer, &size)) || buffer == nullptr) return {};
  return {buffer, static_cast<UINTN>(size)};
}
