// The HTTP protocol's members and the request and response steps that the
// download shares.
#include "update/net/http_client.h"

#include <new>

#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "update/net/http_message.h"
#include "update/net/wait_timer.h"

namespace {

constexpr UINTN kParseIpv4TextLimit = 127;
constexpr UINTN kIpv4Parts = 4;
constexpr UINTN kOctetLimit = 255;

CHAR8 gHttpRequest[kHttpRequestLimit] = {};
CHAR16 gUsbFileName[kUsbFileNameSize] = u"\\Download.zip";

bool IsBlank(CHAR8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(CHAR8 c) { return c >= '0' && c <= '9'; }

EFI_STATUS EFIAPI DeviceHandle(KelmHttpProtocol *, UINTN *count, EFI_HANDLE **handles) {
  if (count == nullptr || handles == nullptr) return EFI_INVALID_PARAMETER;
  return gBS->LocateHandleBuffer(ByProtocol, &gEfiTcp4ServiceBindingProtocolGuid, nullptr, count, handles);
}

EFI_STATUS EFIAPI ParseIPv4(CHAR16 *text, UINT8 out[4]) {
  if (text == nullptr || out == nullptr) return EFI_SUCCESS;
  CHAR8 narrow[kParseIpv4TextLimit + 1] = {};
  UINTN length = 0;
  while (text[length] != 0) {
    if (length == kParseIpv4TextLimit) return EFI_SUCCESS;  // too long: refused
    narrow[length] = static_cast<CHAR8>(text[length]);
    ++length;
  }
  UINTN at = 0;
  while (IsBlank(narrow[at])) ++at;
  UINT8 parts[kIpv4Parts] = {};
  for (UINTN part = 0; part < kIpv4Parts; ++part) {
    if (!IsDigit(narrow[at])) return EFI_SUCCESS;
    UINTN value = 0;
    while (IsDigit(narrow[at])) {
      value = value * 10 + static_cast<UINTN>(narrow[at++] - '0');
      if (value > kOctetLimit) return EFI_SUCCESS;
    }
    parts[part] = static_cast<UINT8>(value);
    if (part + 1 < kIpv4Parts) {
      if (narrow[at] != '.' || !IsDigit(narrow[at + 1])) return EFI_SUCCESS;
      ++at;
    } else if (narrow[at] != 0 && !IsBlank(narrow[at])) {
      return EFI_SUCCESS;
    }
  }
  CopyMem(out, parts, kIpv4Parts);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPInit(KelmHttpProtocol *self, HttpSession **session, UINT8 station[4], UINT8 subnetMask[4]) {
  if (self == nullptr || session == nullptr || station == nullptr || subnetMask == nullptr)
    return EFI_INVALID_PARAMETER;
  PoolPtr<HttpSession> made = PoolPtr<HttpSession>::AllocateZero(sizeof(HttpSession));
  PoolPtr<Tcp4Pack> pack = PoolPtr<Tcp4Pack>::AllocateZero(sizeof(Tcp4Pack));
  PoolPtr<EFI_TCP4_CONFIG_DATA> config = PoolPtr<EFI_TCP4_CONFIG_DATA>::AllocateZero(sizeof(EFI_TCP4_CONFIG_DATA));
  if (!made || !pack || !config) return EFI_OUT_OF_RESOURCES;
  new (made.get()) HttpSession();
  new (pack.get()) Tcp4Pack();
  CopyMem(pack->StationAddress.Addr, station, kIpv4Size);
  CopyMem(pack->SubnetMask.Addr, subnetMask, kIpv4Size);
  pack->RemotePort = kHttpPort;
  made->ImageHandle = self->ImageHandle;
  made->Handle = self->Handle;
  made->Channel = pack.release();
  made->TcpConfigData = config.release();
  *session = made.release();
  return EFI_SUCCESS;
}

// Opens, configures and connects the session's channel; on failure the
// channel is closed again.
EFI_STATUS OpenChannel(HttpSession *session) {
  Tcp4Pack *pack = session->Channel;
  gChannelNic = session->Nic;
  EFI_STATUS status = TCPOpenInstance(session->ImageHandle, pack);
  if (EFI_ERROR(status)) return status;
  status = InitializeInstanceData(pack);
  if (!EFI_ERROR(status)) status = TCPConfigure(session->TcpConfigData, pack, session->ServerAddress);
  if (!EFI_ERROR(status) && session->Routes != nullptr) status = HTTPAddRoutes(pack, session->Routes);
  if (!EFI_ERROR(status)) status = TcpConnectAndWait(pack);
  if (EFI_ERROR(status)) TCPCloseInstance(session->ImageHandle, pack);
  return status;
}

EFI_STATUS Reconnect(HttpSession *session) {
  DebugTrace(kNetTraceLevel, "HTTP connection closed by the server, connecting again\n");
  TCPCloseInstance(session->ImageHandle, session->Channel);
  return OpenChannel(session);
}

EFI_STATUS EFIAPI HTTPConnect(KelmHttpProtocol *, EFI_HANDLE nic, IpInfo *routes, HttpSession *session) {
  if (nic == nullptr || session == nullptr || session->Channel == nullptr) return EFI_INVALID_PARAMETER;
  session->Routes = routes;
  session->Nic = nic;
  session->ServerAddress = gServerAddress;
  return OpenChannel(session);
}

EFI_STATUS EFIAPI GET_Idx(KelmHttpProtocol *, HttpSession *session, CHAR8 *host, CHAR8 *path) {
  if (session == nullptr || host == nullptr || path == nullptr) return EFI_INVALID_PARAMETER;
  void *body = nullptr;
  UINTN size = 0;
  EFI_STATUS status = HttpExchange(session, host, path, &body, &size);
  if (EFI_ERROR(status)) return status;
  FreeIdxRecords(session->IndexRecords);
  session->IndexCount = 0;
  const EFI_STATUS parsed = AnalyzeIdx(std::span<const CHAR8>(static_cast<const CHAR8 *>(body), size),
                                       &session->IndexRecords, &session->IndexCount);
  FreePool(body);
  return EFI_ERROR(parsed) ? parsed : status;
}

EFI_STATUS EFIAPI Disconnect(KelmHttpProtocol *, HttpSession *session) {
  if (session == nullptr || session->Channel == nullptr || session->Channel->Tcp4 == nullptr)
    return EFI_INVALID_PARAMETER;
  Tcp4Pack *pack = session->Channel;
  pack->CloseToken.AbortOnClose = FALSE;
  pack->CloseFlag = FALSE;
  EFI_STATUS status = pack->Tcp4->Close(pack->Tcp4, &pack->CloseToken);
  if (EFI_ERROR(status)) return status;
  WaitTimer timer;
  status = timer.Start(kTcpReceiveWaitTime);
  while (!EFI_ERROR(status) && !pack->CloseFlag) {
    if (timer.Expired()) status = EFI_TIMEOUT;
    pack->Tcp4->Poll(pack->Tcp4);
  }
  pack->CloseFlag = FALSE;
  if (!EFI_ERROR(status)) status = pack->CloseToken.CompletionToken.Status;
  const EFI_STATUS closed = TCPCloseInstance(session->ImageHandle, pack);
  return EFI_ERROR(status) ? status : closed;
}

}  // namespace

volatile UINT64 gDownloadTotal = 0;
volatile UINT64 gDownloadReceived = 0;
void (*gDownloadProgressStep)() = nullptr;

KelmHttpProtocol gKelmHttpProtocol = {nullptr,     nullptr, nullptr, DeviceHandle, ParseIPv4,   HTTPInit,
                                      HTTPConnect, GET_Idx, nullptr, Disconnect,   gUsbFileName};

EFI_STATUS HTTP_GET(HttpSession *session, const CHAR8 *host, const CHAR8 *path) {
  if (session == nullptr || session->Channel == nullptr) return kHttpFailed;
  if (ComposeGetRequest(host, path, gHttpRequest) == 0) {
    DebugTrace(kNetTraceLevel, "GET Fail\n");
    return kHttpFailed;
  }
  Tcp4Pack *pack = session->Channel;
  // A poll first lets the TCP driver take in a close that arrived while the
  // connection was idle.
  if (pack->Tcp4 != nullptr) pack->Tcp4->Poll(pack->Tcp4);
  if (!TcpIsEstablished(pack) && EFI_ERROR(Reconnect(session))) {
    DebugTrace(kNetTraceLevel, "GET Fail\n");
    return kHttpFailed;
  }
  if (EFI_ERROR(HttpTransmit(gHttpRequest, pack))) {
    DebugTrace(kNetTraceLevel, "GET Fail\n");
    return kHttpFailed;
  }
  return EFI_SUCCESS;
}

EFI_STATUS HttpExchange(HttpSession *session, const CHAR8 *host, const CHAR8 *path, void **body, UINTN *size) {
  for (int attempt = 0;; ++attempt) {
    EFI_STATUS status = HTTP_GET(session, host, path);
    if (EFI_ERROR(status)) return status;
    status = HTTP_RecieveFile(session, session->Channel, body, size);
    // HTTP_GET connects again when it finds the connection closed.
    if (status != EFI_CONNECTION_FIN || attempt > 0) return status;
  }
}

EFI_STATUS HTTP_RecieveFile(HttpSession *, Tcp4Pack *pack, void **body, UINTN *received) {
  if (pack == nullptr || body == nullptr || received == nullptr) return EFI_INVALID_PARAMETER;
  *body = nullptr;
  *received = 0;
  HttpResponse response;
  EFI_STATUS status = EFI_SUCCESS;
  while (response.Current() != HttpResponse::State::Done) {
    UINTN length = 0;
    status = TcpReceiveSegment(pack, &length);
    if (status == EFI_CONNECTION_FIN && response.Started()) status = EFI_END_OF_FILE;  // cut short
    if (EFI_ERROR(status)) break;
    if (response.Feed(std::span<const UINT8>(pack->Segment, length)) == HttpResponse::State::Failed) {
      status = response.Error();
      // A refused status line or length is the exchange's failure; memory
      // and size limits keep their own status.
      if (status == EFI_NOT_FOUND || status == EFI_PROTOCOL_ERROR) status = kHttpFailed;
      break;
    }
    gDownloadTotal = response.Total();
    gDownloadReceived = response.Received();
    if (gDownloadProgressStep != nullptr) gDownloadProgressStep();
  }
  if (!EFI_ERROR(status)) {
    *received = static_cast<UINTN>(response.Total());
    *body = response.TakeBody();
  }
  gDownloadTotal = 0;
  gDownloadReceived = 0;
  return status;
}

void HTTPFreeSession(HttpSession *session) {
  if (session == nullptr) return;
  if (session->Channel != nullptr) {
    TCPCloseInstance(session->ImageHandle, session->Channel);
    FreePool(session->Channel);
  }
  FreeIdxRecords(session->IndexRecords);
  FreePoolAndNull(session->Rom);
  FreePoolAndNull(session->ZipBuffer);
  FreePoolAndNull(session->TcpConfigData);
  FreePool(session);
}
