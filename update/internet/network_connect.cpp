#include "update/internet/network_connect.h"

#include <new>

#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "resources/build_settings.h"
#include "update/internet/internet_state.h"
#include "update/internet/network_errors.h"
#include "update/internet/network_protocols.h"

UINT8 gNicIndex = 0;
EFI_HANDLE gConnectedNic = nullptr;
PppoeService *gPppoeService = nullptr;
DnsSession *gDnsSession = nullptr;
HttpSession *gHttpSession = nullptr;
EFI_IPv4_ADDRESS gHttpStationAddress = {};
EFI_IPv4_ADDRESS gStationSubnetMask = {};
EFI_IPv4_ADDRESS gFixedGateway = {};
EFI_IPv4_ADDRESS gPeerDnsAddress = {};
EFI_IPv4_ADDRESS gPppoeLocalAddress = {};
IpInfo gIpInfo;
UINTN gDnsRetryCount = 0;

namespace {

// A device list as a client's device-handle member returns it.
struct HandleList {
  UINTN Count = 0;
  EFI_HANDLE *Handles = nullptr;

  void Free() {
    FreePoolAndNull(Handles);
    Count = 0;
  }
  bool Holds(EFI_HANDLE handle) const {
    for (UINTN i = 0; i < Count; ++i)
      if (Handles[i] == handle) return true;
    return false;
  }
};

HandleList gCableList;
HandleList gPppoeList;
HandleList gDnsList;
HandleList gHttpList;

// The one route of a fixed address: the default route through its gateway.
EFI_IP4_ROUTE_TABLE gFixedRoute = {};
constexpr UINTN kTwoAdapters = 2;
constexpr UINTN kAddressTextSize = 16;

EFI_IPv4_ADDRESS Address(const UINT8 (&bytes)[4]) {
  EFI_IPv4_ADDRESS address;
  CopyMem(address.Addr, bytes, kIpv4Size);
  return address;
}

// The link failed before anything needs stopping.
EFI_STATUS LinkFailed(EFI_STATUS status) {
  ShowNetworkError(NetworkError::NoLink);
  return status;
}
// A later step failed: the link is ended with the message.
EFI_STATUS SetupFailed(const CHAR8 *step, EFI_STATUS status) {
  DebugTrace(kNetTraceLevel, "Connect: %a = %r\n", step, status);
  ShowNetworkError(NetworkError::Setup);
  return status;
}

EFI_STATUS ConnectCable() {
  gCableList.Free();
  EFI_STATUS status = gKelmCable->DeviceHandle(gKelmCable, &gCableList.Count, &gCableList.Handles);
  if (!EFI_ERROR(status) && gCableList.Count == 0) status = EFI_NOT_FOUND;
  if (EFI_ERROR(status)) return LinkFailed(status);
  FreePoolAndNull(gIpInfo.RouteTable);
  gIpInfo = IpInfo{};
  gNicIndex = 0;
  status = gKelmCable->Start(gKelmCable, gCableList.Handles[0], &gIpInfo);
  if (EFI_ERROR(status) && gCableList.Count == kTwoAdapters) {
    gNicIndex = 1;
    status = gKelmCable->Start(gKelmCable, gCableList.Handles[1], &gIpInfo);
  }
  if (EFI_ERROR(status)) return LinkFailed(status);
  gConnectedNic = gCableList.Handles[gNicIndex];
  return EFI_SUCCESS;
}

// Narrows a box's text into a 41-byte login field; the box holds at most
// 40 characters, and anything past that is cut.
void Narrow(const CHAR16 *text, CHAR8 (&field)[kLoginFieldSize], UINT8 &length) {
  UINTN n = 0;
  for (; text != nullptr && text[n] != 0 && n + 1 < kLoginFieldSize; ++n) field[n] = static_cast<CHAR8>(text[n]);
  field[n] = 0;
  length = static_cast<UINT8>(n);
}

// Stops a service that the connection no longer goes on with.
void Abandon(PppoeService *&service) {
  if (service == nullptr) return;
  gKelmPppoe->Stop(gKelmPppoe, service);
  service = nullptr;
}

EFI_STATUS InitOn(UINTN nic, PppoeConfig *config) {
  Abandon(gPppoeService);
  gNicIndex = static_cast<UINT8>(nic);
  return gKelmPppoe->PPPOEInit(gKelmPppoe, gPppoeList.Handles[nic], &gPppoeService, config);
}

// A service whose init failed holds nothing to stop.
EFI_STATUS InitFailed(EFI_STATUS status) {
  gPppoeService = nullptr;
  return LinkFailed(status);
}
// The settings a PPPoE service authenticates with: kept while a service
// may use them, wiped before they are freed.
PppoeConfig *gPppoeConfig = nullptr;

void DropPppoeConfig() {
  if (gPppoeConfig == nullptr) return;
  ZeroMem(gPppoeConfig, sizeof(*gPppoeConfig));
  FreePoolAndNull(gPppoeConfig);
}

// A PPPoE stage failed after its service was made: the attempt stops that
// service itself, since ending the link stops the PPPoE client only when
// PPPoE is the link in force, and a link of another kind may still be up.
EFI_STATUS PppoeFailed(const CHAR8 *step, EFI_STATUS status) {
  Abandon(gPppoeService);
  DropPppoeConfig();
  return SetupFailed(step, status);
}
// The second adapter's discovery failed too: its MNP instance is reset and
// the link ended.
EFI_STATUS DiscoveryFailed(EFI_STATUS status) {
  gPppoeService->Mnp->Configure(gPppoeService->Mnp, nullptr);
  return PppoeFailed("PPPoE discovery", status);
}

EFI_STATUS ConnectPppoe() {
  Abandon(gPppoeService);
  DropPppoeConfig();
  gPppoeList.Free();
  EFI_STATUS status = gKelmPppoe->DeviceHandle(gKelmPppoe, &gPppoeList.Count, &gPppoeList.Handles);
  if (!EFI_ERROR(status) && gPppoeList.Count == 0) status = EFI_NOT_FOUND;
  if (EFI_ERROR(status)) return LinkFailed(status);
  const bool two = gPppoeList.Count == kTwoAdapters;
  // PPPOEInit keeps the settings for the session's authentication.
  auto *config = static_cast<PppoeConfig *>(AllocateZeroPool(sizeof(PppoeConfig)));
  if (config == nullptr) return LinkFailed(EFI_OUT_OF_RESOURCES);
  new (config) PppoeConfig();
  gPppoeConfig = config;
  Narrow(gPppoeAccount, config->Login_Name, config->LoginNameLength);
  Narrow(gPppoePassword, config->Login_Password, config->LoginPasswordLength);

  status = InitOn(0, config);
  if (EFI_ERROR(status) && two) status = InitOn(1, config);
  if (EFI_ERROR(status)) return InitFailed(status);
  status = gKelmPppoe->Discovery(gKelmPppoe, gPppoeService);
  if (EFI_ERROR(status) && !two) {
    Abandon(gPppoeService);
    return LinkFailed(status);
  }
  if (EFI_ERROR(status)) {
    if (gNicIndex == 0) {
      status = InitOn(1, config);
      if (EFI_ERROR(status)) return InitFailed(status);
      status = gKelmPppoe->Discovery(gKelmPppoe, gPppoeService);
    }
    if (EFI_ERROR(status)) return DiscoveryFailed(status);
  }
  status = gKelmPppoe->Session(gKelmPppoe, gPppoeService, gPppoeLocalAddress.Addr, gPeerDnsAddress.Addr);
  if (EFI_ERROR(status) && two && gNicIndex == 0) {
    status = InitOn(1, config);
    if (EFI_ERROR(status)) return InitFailed(status);
    status = gKelmPppoe->Discovery(gKelmPppoe, gPppoeService);
    if (EFI_ERROR(status)) return DiscoveryFailed(status);
    status = gKelmPppoe->Session(gKelmPppoe, gPppoeService, gPppoeLocalAddress.Addr, gPeerDnsAddress.Addr);
  }
  if (EFI_ERROR(status)) return PppoeFailed("PPPoE session", status);
  gConnectedNic = gPppoeList.Handles[gNicIndex];
  return EFI_SUCCESS;
}

EFI_STATUS ParseOctets(const UINT16 (&octets)[kOctets], EFI_IPv4_ADDRESS &out) {
  CHAR16 text[kAddressTextSize] = {};
  UnicodeSPrint(text, sizeof(text), u"%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
  return gKelmHttp->ParseIPv4(text, out.Addr);
}

// The fixed address's adapter is the one of the DNS list that the caller
// chose by gNicIndex.
EFI_STATUS UseFixedAddress() {
  ParseOctets(gFixedIpAddress, gHttpStationAddress);
  ParseOctets(gFixedIpSubnetMask, gStationSubnetMask);
  ParseOctets(gFixedIpGateway, gFixedGateway);
  ParseOctets(gFixedIpDnsServer, gPeerDnsAddress);
  gDnsList.Free();
  EFI_STATUS status = gKelmDns->DNSDeviceHandle(gKelmDns, &gDnsList.Count, &gDnsList.Handles);
  if (!EFI_ERROR(status) && gNicIndex >= gDnsList.Count) status = EFI_NOT_FOUND;
  if (EFI_ERROR(status)) return SetupFailed("DNS adapters", status);
  gConnectedNic = gDnsList.Handles[gNicIndex];
  return EFI_SUCCESS;
}

bool RoutesNeeded() { return gConnectionType != ConnectionType::Pppoe; }

EFI_STATUS ResolveHost() {
  gDnsRetryCount = 0;
  for (;;) {
    if (gDnsSession != nullptr) {
      DNSFreeSession(gDnsSession);
      gDnsSession = nullptr;
    }
    EFI_STATUS status = gKelmDns->DNSInit(gKelmDns, &gDnsSession, gStationSubnetMask.Addr);
    if (EFI_ERROR(status)) return SetupFailed("DNS init", status);
    status = gKelmDns->DNSConnect(gKelmDns, gConnectedNic, RoutesNeeded() ? &gIpInfo : nullptr, gDnsSession);
    if (EFI_ERROR(status)) return SetupFailed("DNS connect", status);
    status = gKelmDns->GetIPbyName(gKelmDns, gDnsSession, const_cast<CHAR8 *>(gUpdateHost));
    if (!EFI_ERROR(status)) return status;
    if (status == EFI_TIMEOUT && gDnsRetryCount < kDnsRetryLimit) {
      gDnsServerAddress = Address(build_settings::kFallbackResolver);
      ++gDnsRetryCount;
      continue;
    }
    if (gConnectionType == ConnectionType::FixedIp) return status;
    return SetupFailed("name lookup", status);
  }
}

EFI_STATUS ConnectDns() {
  if (gConnectionType != ConnectionType::FixedIp) {
    gDnsList.Free();
    EFI_STATUS status = gKelmDns->DNSDeviceHandle(gKelmDns, &gDnsList.Count, &gDnsList.Handles);
    if (!EFI_ERROR(status) && !gDnsList.Holds(gConnectedNic)) status = EFI_NOT_FOUND;
    if (EFI_ERROR(status)) {
      gBS->CloseProtocol(gNetworkProtocolHandle, &gKelmDnsProtocolGuid, gImageHandle, gNetworkProtocolHandle);
      return SetupFailed("DNS adapters", status);
    }
  }
  switch (gConnectionType) {
    case ConnectionType::Dhcp:
      // The lease's own resolver is not asked: lookups go to the fallback.
      gDnsServerAddress = Address(build_settings::kFallbackResolver);
      gDnsStationAddress = gIpInfo.StationAddress;
      gStationSubnetMask = gIpInfo.SubnetMask;
      break;
    case ConnectionType::Pppoe:
      gDnsServerAddress = gPeerDnsAddress;
      gDnsStationAddress = gPppoeLocalAddress;
      gStationSubnetMask = Address({255, 255, 255, 255});
      break;
    default:
      gDnsServerAddress = gPeerDnsAddress;
      FreePoolAndNull(gIpInfo.RouteTable);
      gIpInfo.StationAddress = gHttpStationAddress;
      gIpInfo.SubnetMask = gStationSubnetMask;
      gFixedRoute = {};
      gFixedRoute.GatewayAddress = gFixedGateway;
      gIpInfo.RouteTable = static_cast<EFI_IP4_ROUTE_TABLE *>(AllocateCopyPool(sizeof(gFixedRoute), &gFixedRoute));
      gIpInfo.RouteTableSize = gIpInfo.RouteTable != nullptr ? 1 : 0;
      gDnsStationAddress = gHttpStationAddress;
      break;
  }
  return ResolveHost();
}

EFI_STATUS ConnectHttp() {
  gHttpList.Free();
  EFI_STATUS status = gKelmHttp->DeviceHandle(gKelmHttp, &gHttpList.Count, &gHttpList.Handles);
  if (!EFI_ERROR(status) && !gHttpList.Holds(gConnectedNic)) status = EFI_NOT_FOUND;
  if (EFI_ERROR(status)) return SetupFailed("HTTP adapters", status);
  if (gConnectionType == ConnectionType::Dhcp) {
    gHttpStationAddress = gIpInfo.StationAddress;
    gStationSubnetMask = gIpInfo.SubnetMask;
  } else if (gConnectionType == ConnectionType::Pppoe) {
    gHttpStationAddress = gPppoeLocalAddress;
    CHAR16 allOnes[] = u"255.255.255.255";
    gKelmHttp->ParseIPv4(allOnes, gStationSubnetMask.Addr);
  }
  if (gHttpSession != nullptr) {
    HTTPFreeSession(gHttpSession);
    gHttpSession = nullptr;
    gKelmHttp->Session = nullptr;
    gKelmDownload->Session = nullptr;
  }
  status = gKelmHttp->HTTPInit(gKelmHttp, &gHttpSession, gHttpStationAddress.Addr, gStationSubnetMask.Addr);
  if (EFI_ERROR(status)) return SetupFailed("HTTP init", status);
  status = gKelmHttp->HTTPConnect(gKelmHttp, gConnectedNic, RoutesNeeded() ? &gIpInfo : nullptr, gHttpSession);
  if (EFI_ERROR(status)) return SetupFailed("HTTP connect", status);
  return status;
}

}  // namespace

EFI_STATUS ConnectNetwork() {
  if (gKelmCable == nullptr || gKelmPppoe == nullptr || gKelmDns == nullptr || gKelmHttp == nullptr ||
      gKelmDownload == nullptr)
    return LinkFailed(EFI_NOT_READY);
  gConnectedNic = nullptr;
  EFI_STATUS status = EFI_SUCCESS;
  switch (gConnectionType) {
    case ConnectionType::Dhcp:
      status = ConnectCable();
      break;
    case ConnectionType::Pppoe:
      status = ConnectPppoe();
      break;
    case ConnectionType::FixedIp:
      status = UseFixedAddress();
      break;
    default:
      return EFI_INVALID_PARAMETER;
  }
  if (EFI_ERROR(status)) return status;
  status = ConnectDns();
  if (EFI_ERROR(status)) return status;
  status = ConnectHttp();
  if (EFI_ERROR(status)) return status;
  gKelmHttp->Session = gHttpSession;
  gKelmDownload->Session = gHttpSession;
  gNetworkOnline = true;
  gConnectedType = gConnectionType;
  return EFI_SUCCESS;
}

void EndNetworkLink() {
  const ConnectionType type = gNetworkOnline ? gConnectedType : gConnectionType;
  if (type == ConnectionType::Dhcp && gKelmCable != nullptr) gKelmCable->Stop(gKelmCable);
  if (type == ConnectionType::Pppoe && gKelmPppoe != nullptr) {
    Abandon(gPppoeService);
    DropPppoeConfig();
  }
  gCableList.Free();
  gPppoeList.Free();
  gDnsList.Free();
  gHttpList.Free();
}

UINTN ListedDnsAdapters() {
  if (gKelmDns == nullptr) return 0;
  gDnsList.Free();
  if (EFI_ERROR(gKelmDns->DNSDeviceHandle(gKelmDns, &gDnsList.Count, &gDnsList.Handles))) return 0;
  return gDnsList.Count;
}
