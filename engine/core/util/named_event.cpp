#include "engine/core/util/named_event.h"

#include "platform/services.h"

EFI_STATUS SignalNamedEvent(const EFI_GUID &name) {
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = gBS->InstallProtocolInterface(&handle, &name, EFI_NATIVE_INTERFACE, nullptr);
  if (EFI_ERROR(status)) return status;
  return gBS->UninstallProtocolInterface(handle, &name, nullptr);
}
