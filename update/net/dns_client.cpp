// The DNS protocol's members.
#include "update/net/dns_client.h"

#include <new>

#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/build_settings.h"
#include "update/net/dns_message.h"
#include "update/net/time_random.h"

namespace {

EFI_STATUS EFIAPI DNSDeviceHandle(KelmDnsProtocol *, UINTN *count, EFI_HANDLE **handles) {
  if (count == nullptr || handles == nullptr) return EFI_INVALID_PARAMETER;
  return gBS->LocateHandleBuffer(ByProtocol, &gEfiUdp4ServiceBindingProtocolGuid, nullptr, count, handles);
}

EFI_STATUS EFIAPI DNSInit(KelmDnsProtocol *self, DnsSession **session, UINT8 subnetMask[4]) {
  if (self == nullptr || session == nullptr || subnetMask == nullptr) return EFI_INVALID_PARAMETER;
  PoolPtr<DnsSession> made = PoolPtr<DnsSession>::AllocateZero(sizeof(DnsSession));
  PoolPtr<Udp4Pack> pack = PoolPtr<Udp4Pack>::AllocateZero(sizeof(Udp4Pack));
  PoolPtr<EFI_UDP4_CONFIG_DATA> config = PoolPtr<EFI_UDP4_CONFIG_DATA>::AllocateZero(sizeof(EFI_UDP4_CONFIG_DATA));
  if (!made || !pack || !config) return EFI_OUT_OF_RESOURCES;
  new (made.get()) DnsSession();
  new (pack.get()) Udp4Pack();
  pack->StationAddress = gDnsStationAddress;
  CopyMem(pack->SubnetMask.Addr, subnetMask, kIpv4Size);
  pack->DnsServerAddress = gDnsServerAddress;
  made->ImageHandle = self->ImageHandle;
  made->Handle = self->Handle;
  made->Channel = pack.release();
  made->Udp4CfgData = config.release();
  *session = made.release();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNSConnect(KelmDnsProtocol *, EFI_HANDLE nic, IpInfo *routes, DnsSession *session) {
  if (nic == nullptr || session == nullptr) return EFI_INVALID_PARAMETER;
  session->Routes = routes;
  gChannelNic = nic;
  Udp4Pack *pack = session->Channel;
  EFI_STATUS status = UDPOpenInstance(session->ImageHandle, pack);
  if (EFI_ERROR(status)) return status;
  status = InitializeInstanceData(pack);
  if (!EFI_ERROR(status)) status = UDPConfigure(session->Udp4CfgData, pack);
  if (!EFI_ERROR(status) && routes != nullptr) status = DNSAddRoutes(pack, routes);
  if (!EFI_ERROR(status)) {
    status = pack->Udp4->GetModeData(pack->Udp4, session->Udp4CfgData, nullptr, nullptr, nullptr);
    if (!EFI_ERROR(status)) pack->SessionData.SourcePort = session->Udp4CfgData->StationPort;
  }
  if (EFI_ERROR(status)) UDPCloseInstance(session->ImageHandle, pack);
  return status;
}

EFI_STATUS Lookup(DnsSession *session, const CHAR8 *hostName) {
  if (session == nullptr || session->Channel == nullptr || session->Channel->Udp4 == nullptr) return EFI_NOT_STARTED;
  UINT8 query[kDnsQueryLimit] = {};
  session->TransactionID = static_cast<UINT16>(GetTimeRandom());
  const UINTN length = BuildDnsQuery(hostName, session->TransactionID, query);
  if (length == 0) return EFI_INVALID_PARAMETER;
  Udp4Pack *pack = session->Channel;
  EFI_STATUS status = DNSTransmit(reinterpret_cast<const CHAR8 *>(query), pack, length);
  if (EFI_ERROR(status)) return status;
  status = UDPReceive(pack);
  if (EFI_ERROR(status)) return status;
  EFI_IPv4_ADDRESS address = {};
  status = ParseDnsReply(std::span<const UINT8>(pack->Received, pack->ReceivedLength),
                         std::span<const UINT8>(query, length), &address);
  if (!EFI_ERROR(status)) gServerAddress = address;
  return status;
}

EFI_STATUS EFIAPI GetIPbyName(KelmDnsProtocol *, DnsSession *session, CHAR8 *hostName) {
  return Lookup(session, hostName);
}

EFI_STATUS EFIAPI GetIdxIPbyName(KelmDnsProtocol *, DnsSession *session) {
  return Lookup(session, build_settings::kIndexHost);
}

}  // namespace

KelmDnsProtocol gKelmDnsProtocol = {nullptr,    nullptr,     DNSDeviceHandle, DNSInit,
                                    DNSConnect, GetIPbyName, GetIdxIPbyName};

void DNSFreeSession(DnsSession *session) {
  if (session == nullptr) return;
  if (session->Channel != nullptr) {
    UDPCloseInstance(session->ImageHandle, session->Channel);
    FreePool(session->Channel);
  }
  FreePoolAndNull(session->Udp4CfgData);
  FreePool(session);
}
