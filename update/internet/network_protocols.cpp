#include "update/internet/network_protocols.h"

#include "engine/core/util/debug.h"
#include "platform/services.h"

EFI_HANDLE gNetworkProtocolHandle = nullptr;
KelmCableProtocol *gKelmCable = nullptr;
KelmPppoeProtocol *gKelmPppoe = nullptr;
KelmDnsProtocol *gKelmDns = nullptr;
KelmHttpProtocol *gKelmHttp = nullptr;
KelmDownloadProtocol *gKelmDownload = nullptr;

namespace {

struct Published {
  const EFI_GUID *Guid;
  void *Instance;
  void **Opened;
};

}  // namespace

EFI_STATUS InstallNetworkProtocols() {
  if (gNetworkProtocolHandle != nullptr) return EFI_SUCCESS;
  // Installed in this order, opened in the order of the pointers.
  const Published installed[] = {
      {&gKelmDnsProtocolGuid, &gKelmDnsProtocol, nullptr},
      {&gKelmHttpProtocolGuid, &gKelmHttpProtocol, nullptr},
      {&gKelmPppoeProtocolGuid, &gKelmPppoeProtocol, nullptr},
      {&gKelmCableProtocolGuid, &gKelmCableProtocol, nullptr},
      {&gKelmDownloadProtocolGuid, &gKelmDownloadProtocol, nullptr},
  };
  EFI_HANDLE handle = nullptr;
  for (const Published &p : installed) {
    const EFI_STATUS status = gBS->InstallProtocolInterface(&handle, p.Guid, EFI_NATIVE_INTERFACE, p.Instance);
    if (EFI_ERROR(status)) {
      DebugTrace(kNetTraceLevel, "Install network protocols = %r\n", status);
      return status;
    }
  }
  gNetworkProtocolHandle = handle;
  gKelmDnsProtocol.ImageHandle = gImageHandle;
  gKelmDnsProtocol.Handle = handle;
  gKelmHttpProtocol.ImageHandle = gImageHandle;
  gKelmHttpProtocol.Handle = handle;
  gKelmPppoeProtocol.ImageHandle = gImageHandle;
  gKelmPppoeProtocol.Handle = handle;
  gKelmCableProtocol.ImageHandle = gImageHandle;
  const Published opened[] = {
      {&gKelmCableProtocolGuid, nullptr, reinterpret_cast<void **>(&gKelmCable)},
      {&gKelmPppoeProtocolGuid, nullptr, reinterpret_cast<void **>(&gKelmPppoe)},
      {&gKelmDnsProtocolGuid, nullptr, reinterpret_cast<void **>(&gKelmDns)},
      {&gKelmHttpProtocolGuid, nullptr, reinterpret_cast<void **>(&gKelmHttp)},
      {&gKelmDownloadProtocolGuid, nullptr, reinterpret_cast<void **>(&gKelmDownload)},
  };
  EFI_STATUS status = EFI_SUCCESS;
  for (const Published &p : opened)
    status = gBS->OpenProtocol(handle, p.Guid, p.Opened, gImageHandle, handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
  return status;
}
