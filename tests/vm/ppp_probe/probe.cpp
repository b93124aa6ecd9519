// The PPPoE probe: an application that runs the updater's PPPoE client on
// the machine's first network adapter against a real concentrator, reports
// what it got on the debug port, and ends the session again.
//
// Its load options (the kernel command line QEMU hands it) carry the
// account as "<name> <password>": with them the probe goes on from
// discovery to the PPP session; without them it stops after discovery.
// The engine's own trace reaches the debug port through the board's
// status-code listener, which the probe registers for its run.
#include "platform/services.h"
#include "platform/uefi/protocols/image.h"
#include "platform/uefi/protocols/status_code.h"
#include "reference_board/common/debug_report.h"
#include "reference_board/status_listener/status_listener.h"
#include "update/net/pppoe/pppoe_client.h"

namespace {

inline constexpr CHAR16 kSeparator = u' ';

using board::Report;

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

// Copies one space-separated word of the options into `field` (at most
// kLoginFieldSize - 1 characters) and returns where the next word starts.
const CHAR16 *TakeWord(const CHAR16 *at, const CHAR16 *end, CHAR8 *field) {
  while (at < end && *at == kSeparator) ++at;
  UINTN used = 0;
  for (; at < end && *at != kSeparator && *at != u'\0'; ++at)
    if (used + 1 < kLoginFieldSize) field[used++] = static_cast<CHAR8>(*at);
  field[used] = '\0';
  return at;
}

// True when the load options named an account.
bool ReadAccount(EFI_HANDLE image, PppoeConfig &config) {
  EFI_LOADED_IMAGE_PROTOCOL *loaded = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(image, &gEfiLoadedImageProtocolGuid, reinterpret_cast<void **>(&loaded))) ||
      loaded->LoadOptions == nullptr)
    return false;
  const auto *options = static_cast<const CHAR16 *>(loaded->LoadOptions);
  const CHAR16 *end = options + loaded->LoadOptionsSize / sizeof(CHAR16);
  TakeWord(TakeWord(options, end, config.Login_Name), end, config.Login_Password);
  return config.Login_Name[0] != '\0';
}

EFI_RSC_HANDLER_PROTOCOL *ListenToTrace() {
  EFI_RSC_HANDLER_PROTOCOL *router = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gEfiRscHandlerProtocolGuid, nullptr, reinterpret_cast<void **>(&router))) ||
      EFI_ERROR(router->Register(board::WriteDebugRecord, TPL_HIGH_LEVEL)))
    return nullptr;
  return router;
}

void RunSession(PppoeService *service) {
  UINT8 address[4] = {};
  UINT8 dns[4] = {};
  const EFI_STATUS status = gKelmPppoeProtocol.Session(&gKelmPppoeProtocol, service, address, dns);
  Report("ppp probe: ppp session %r failure %d", status, static_cast<INT32>(service->PPPOEFailure));
  if (EFI_ERROR(status)) return;
  Report("ppp probe: address %d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  Report("ppp probe: dns %d.%d.%d.%d", dns[0], dns[1], dns[2], dns[3]);
}

EFI_STATUS Probe(EFI_HANDLE image) {
  gKelmPppoeProtocol.ImageHandle = image;
  const bool withSession = ReadAccount(image, gConfig);
  Report("ppp probe: account %a", withSession ? "given" : "none");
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
    if (withSession) RunSession(service);
  }
  const EFI_STATUS stopped = gKelmPppoeProtocol.Stop(&gKelmPppoeProtocol, service);
  Report("ppp probe: stop %r", stopped);
  return status;
}

}  // namespace

EFI_STATUS EFIAPI PppProbeEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *) {
  EFI_RSC_HANDLER_PROTOCOL *router = ListenToTrace();
  Report("ppp probe: trace %a", router != nullptr ? "listened to" : "not listened to");
  const EFI_STATUS status = Probe(image);
  // The listener lives in this image: it must be gone before the image is.
  if (router != nullptr) router->Unregister(board::WriteDebugRecord);
  Report("ppp probe: done");
  return status;
}
