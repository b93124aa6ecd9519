// A UEFI application that runs the updater's network clients against real
// servers: it takes a DHCP lease, resolves the update host by its alias and
// by its name, fetches the update index, waits until the server has closed
// the idle connection, downloads and unpacks the newest archive, and writes
// what it found to the debug port for the machine test to compare.
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/managed_network.h"
#include "reference_board/common/debug_report.h"
#include "resources/build_settings.h"
#include "update/net/cable_client.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"

namespace {

// Longer than the server's keep-alive time, so that the download finds the
// connection closed.
constexpr UINTN kIdleMicroseconds = 4'000'000;
constexpr UINTN kUrlPathSize = 256;
constexpr UINTN kDhcpAttempts = 3;

char kAliasName[] = "updates.foyer.test";
char kHostName[] = "server.foyer.test";
char kIndexPath[] = "/pub/board/board.idx";

using board::Report;

EFI_STATUS Failed(const CHAR8 *step, EFI_STATUS status) {
  Report("probe: %a failed: %r", step, status);
  return status;
}

// The probe starts in place of the board's loader, which would have
// connected the network drivers to the adapter.
void ConnectEverything() {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(AllHandles, nullptr, nullptr, &count, &handles))) return;
  for (UINTN i = 0; i < count; ++i) gBS->ConnectController(handles[i], nullptr, nullptr, TRUE);
  FreePool(handles);
}

UINTN HandlesWith(const EFI_GUID &protocol) {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &protocol, nullptr, &count, &handles))) return 0;
  FreePool(handles);
  return count;
}

// The first of a device list, which is then freed.
EFI_STATUS FirstHandle(EFI_STATUS status, UINTN count, EFI_HANDLE *handles, EFI_HANDLE *first) {
  if (!EFI_ERROR(status) && count == 0) status = EFI_NOT_FOUND;
  if (!EFI_ERROR(status)) *first = handles[0];
  if (handles != nullptr) FreePool(handles);
  return status;
}

// One lookup on a fresh DNS session, as each connect attempt makes one.
EFI_STATUS Resolve(EFI_HANDLE nic, IpInfo *lease, CHAR8 *name) {
  DnsSession *session = nullptr;
  EFI_STATUS status = gKelmDnsProtocol.DNSInit(&gKelmDnsProtocol, &session, lease->SubnetMask.Addr);
  if (!EFI_ERROR(status)) status = gKelmDnsProtocol.DNSConnect(&gKelmDnsProtocol, nic, lease, session);
  if (!EFI_ERROR(status)) status = gKelmDnsProtocol.GetIPbyName(&gKelmDnsProtocol, session, name);
  DNSFreeSession(session);
  if (EFI_ERROR(status)) return Failed("lookup", status);
  const UINT8 *a = gServerAddress.Addr;
  Report("probe: resolved %a %d.%d.%d.%d", name, a[0], a[1], a[2], a[3]);
  return EFI_SUCCESS;
}

// The archive's path on the server from an index record's directory and
// file name, with either separator.
bool ArchivePath(const IdxRecord &record, CHAR8 *out) {
  UINTN at = 0;
  const CHAR16 *const parts[] = {record.ROMPath, u"/", record.Name};
  for (const CHAR16 *part : parts) {
    for (const CHAR16 *c = part; *c != 0; ++c) {
      if (at + 1 >= kUrlPathSize || *c > 0x7E) return false;
      out[at++] = *c == u'\\' ? '/' : static_cast<CHAR8>(*c);
    }
  }
  out[at] = '\0';
  return true;
}

EFI_STATUS Run() {
  ConnectEverything();
  Report("probe: network handles: MNP %d, IPv4 %d, IPv4 Config 2 %d, UDP4 %d, TCP4 %d",
         static_cast<int>(HandlesWith(gEfiManagedNetworkServiceBindingProtocolGuid)),
         static_cast<int>(HandlesWith(gEfiIp4ServiceBindingProtocolGuid)),
         static_cast<int>(HandlesWith(gEfiIp4Config2ProtocolGuid)),
         static_cast<int>(HandlesWith(gEfiUdp4ServiceBindingProtocolGuid)),
         static_cast<int>(HandlesWith(gEfiTcp4ServiceBindingProtocolGuid)));
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  EFI_HANDLE nic = nullptr;
  EFI_STATUS status = gKelmCableProtocol.DeviceHandle(&gKelmCableProtocol, &count, &handles);
  status = FirstHandle(status, count, handles, &nic);
  if (EFI_ERROR(status)) return Failed("adapter list", status);

  // The platform's DHCP client gathers offers for some seconds before it
  // asks for one, close to the cable client's limit: on a loaded machine
  // the lease may come just after it, and the probe asks again.
  IpInfo lease;
  status = EFI_TIMEOUT;
  for (UINTN attempt = 0; attempt < kDhcpAttempts && status == EFI_TIMEOUT; ++attempt) {
    status = gKelmCableProtocol.Start(&gKelmCableProtocol, nic, &lease);
    Report("probe: client lease %r", status);
  }
  if (EFI_ERROR(status)) return Failed("lease", status);
  const UINT8 *s = lease.StationAddress.Addr;
  Report("probe: lease %d.%d.%d.%d routes %d", s[0], s[1], s[2], s[3], static_cast<int>(lease.RouteTableSize));

  // Lookups on a DHCP link go to the fallback resolver.
  CopyMem(gDnsServerAddress.Addr, build_settings::kFallbackResolver, kIpv4Size);
  gDnsStationAddress = lease.StationAddress;
  EFI_HANDLE udpNic = nullptr;
  status = gKelmDnsProtocol.DNSDeviceHandle(&gKelmDnsProtocol, &count, &handles);
  status = FirstHandle(status, count, handles, &udpNic);
  if (EFI_ERROR(status)) return Failed("UDP list", status);
  if (EFI_ERROR(Resolve(udpNic, &lease, kHostName))) return EFI_NOT_FOUND;
  if (EFI_ERROR(Resolve(udpNic, &lease, kAliasName))) return EFI_NOT_FOUND;

  EFI_HANDLE tcpNic = nullptr;
  status = gKelmHttpProtocol.DeviceHandle(&gKelmHttpProtocol, &count, &handles);
  status = FirstHandle(status, count, handles, &tcpNic);
  if (EFI_ERROR(status)) return Failed("TCP list", status);
  HttpSession *session = nullptr;
  status = gKelmHttpProtocol.HTTPInit(&gKelmHttpProtocol, &session, lease.StationAddress.Addr, lease.SubnetMask.Addr);
  if (!EFI_ERROR(status)) status = gKelmHttpProtocol.HTTPConnect(&gKelmHttpProtocol, tcpNic, &lease, session);
  if (EFI_ERROR(status)) return Failed("connect", status);
  gKelmHttpProtocol.Session = session;
  gKelmDownloadProtocol.Session = session;

  status = gKelmHttpProtocol.GET_Idx(&gKelmHttpProtocol, session, kAliasName, kIndexPath);
  if (EFI_ERROR(status)) return Failed("index", status);
  CHAR8 *path = static_cast<CHAR8 *>(AllocateZeroPool(kUrlPathSize));
  if (path == nullptr || session->IndexCount == 0 || !ArchivePath(session->IndexRecords[0], path))
    return Failed("index record", EFI_NOT_FOUND);
  Report("probe: index %ld entries, newest %ld at %a", session->IndexCount, session->IndexRecords[0].Version, path);

  gBS->Stall(kIdleMicroseconds);
  void *image = nullptr;
  UINTN size = 0;
  status = gKelmDownloadProtocol.Download_File(&gKelmDownloadProtocol, kAliasName, path, TRUE, FALSE, &image, &size);
  FreePool(path);
  if (EFI_ERROR(status)) return Failed("download", status);
  UINT32 crc = 0;
  status = gBS->CalculateCrc32(image, size, &crc);
  if (EFI_ERROR(status)) return Failed("CRC-32", status);
  Report("probe: archive %ld bytes", static_cast<UINT64>(session->ZipSize));
  Report("probe: unpacked %ld bytes crc %08x", static_cast<UINT64>(size), crc);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI NetProbeEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *) {
  gKelmCableProtocol.ImageHandle = image;
  gKelmDnsProtocol.ImageHandle = image;
  gKelmHttpProtocol.ImageHandle = image;
  const EFI_STATUS status = Run();
  Report("probe: done %r", status);
  return status;
}
