// The PPPoE probe: an application that runs the updater's PPPoE discovery
// on the machine's first network adapter against a real concentrator,
// reports what it got on the debug port, and ends the session again.
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/services.h"
#include "update/net/pppoe/pppoe_client.h"

namespace {

inline constexpr UINT16 kDebugPort = 0x402;
inline constexpr UINTN kLineSize = 160;

void Report(const CHAR8 *format, ...) {
  CHAR8 line[kLineSize];
  va_list arguments;
  va_start(arguments, format);
  AsciiVSPrint(line, sizeof line, format, arguments);
  va_end(arguments);
  for (const CHAR8 *c = line; *c != '\0'; ++c) IoWrite8(kDebugPort, static_cast<UINT8>(*c));
  IoWrite8(kDebugPort, '\n');
}

PppoeConfig gConfig = {};

// Booted straight from the firmware, the probe finds the network card not
// yet connected: it connects every controller so the network stack comes up.
void ConnectEverything() {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(AllHandles, nullptr, nullptr, &count, &handles))) return;
  for (UINTN i = 0; i < count; ++i) gBS->ConnectController(handles[i], nullptr, nullptr, TRUE);
  gBS->FreePool(handles);
}

EFI_STATUS Probe(EFI_HANDLE image) {
  gKelmPppoeProtocol.ImageHandle = image;
  ConnectEverything();
  UINTN count = 0;
  EFI_HANDLE *adapters = nullptr;
  EFI_STATUS status = gKelmPppoeProtocol.DeviceHandle(&gKelmPppoeProtocol, &count, &adapters);
  Report("ppp probe: adapters %r %d", status, static_cast<INT32>(count));
  if (EFI_ERROR(status) || count == 0) return EFI_NOT_FOUND;

  PppoeService *service = nullptr;
  status = gKelmPppoeProtocol.PPPOEInit(&gKelmPppoeProtocol, adapters[0], &service, &gConfig);
  gBS->FreePool(adapters);
  Report("ppp probe: init %r", status);
  if (EFI_ERROR(status)) return status;

  status = gKelmPppoeProtocol.Discovery(&gKelmPppoeProtocol, service);
  Report("ppp probe: discovery %r", status);
  if (!EFI_ERROR(status)) {
    const PppoeSessionInfo &info = *service->SessionInfo;
    Report("ppp probe: session 0x%02x%02x", info.SessionId[0], info.SessionId[1]);
    Report("ppp probe: concentrator %02x:%02x:%02x:%02x:%02x:%02x", info.ServerAddress.Addr[0],
           info.ServerAddress.Addr[1], info.ServerAddress.Addr[2], info.ServerAddress.Addr[3],
           info.ServerAddress.Addr[4], info.ServerAddress.Addr[5]);
  }
  const EFI_STATUS stopped = gKelmPppoeProtocol.Stop(&gKelmPppoeProtocol, service);
  Report("ppp probe: stop %r", stopped);
  return status;
}

}  // namespace

EFI_STATUS EFIAPI PppProbeEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *) {
  const EFI_STATUS status = Probe(image);
  Report("ppp probe: done");
  return status;
}
