// A UEFI application that connects the updater the way the network page
// does, by DHCP or by the fixed address its load options give
// ("fixed <address> <mask> <gateway> <resolver>"), checks the update index
// and downloads the image it offers; it writes what it found to the debug
// port for the machine test to compare.
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/image.h"
#include "reference_board/common/debug_report.h"
#include "resources/build_settings.h"
#include "update/internet/internet_state.h"
#include "update/internet/network_connect.h"
#include "update/internet/network_errors.h"
#include "update/internet/network_page.h"
#include "update/internet/network_protocols.h"

namespace {

constexpr CHAR16 kSeparator = u' ';
constexpr UINTN kWordSize = 24;
constexpr UINTN kAddressWords = 4;
// The platform's DHCP client gathers offers for some seconds before it
// asks for one, close to the cable client's limit: on a loaded machine the
// lease may come just after it. The probe connects again then, as a
// person would press Connect again.
constexpr UINTN kDhcpAttempts = 3;

using board::Report;

// Booted in place of the board's loader, the probe connects the network
// drivers to the adapter itself.
void ConnectEverything() {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(AllHandles, nullptr, nullptr, &count, &handles))) return;
  for (UINTN i = 0; i < count; ++i) gBS->ConnectController(handles[i], nullptr, nullptr, TRUE);
  FreePool(handles);
}

const CHAR16 *TakeWord(const CHAR16 *at, const CHAR16 *end, CHAR16 (&word)[kWordSize]) {
  while (at < end && *at == kSeparator) ++at;
  UINTN used = 0;
  for (; at < end && *at != kSeparator && *at != u'\0'; ++at)
    if (used + 1 < kWordSize) word[used++] = *at;
  word[used] = 0;
  return at;
}

// "a.b.c.d" into the four octets of a fixed-address line.
bool TakeOctets(const CHAR16 *text, UINT16 (&octets)[kOctets]) {
  UINTN octet = 0;
  UINT16 value = 0;
  bool digits = false;
  for (const CHAR16 *c = text;; ++c) {
    if (*c >= u'0' && *c <= u'9') {
      value = static_cast<UINT16>(value * 10 + (*c - u'0'));
      digits = true;
      continue;
    }
    if (!digits || octet == kOctets) return false;
    octets[octet++] = value;
    value = 0;
    digits = false;
    if (*c == 0) return octet == kOctets;
    if (*c != u'.') return false;
  }
}

// The connection type and, for a fixed address, its four lines.
ConnectionType ReadOptions(EFI_HANDLE image) {
  EFI_LOADED_IMAGE_PROTOCOL *loaded = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(image, &gEfiLoadedImageProtocolGuid, reinterpret_cast<void **>(&loaded))) ||
      loaded->LoadOptions == nullptr)
    return ConnectionType::Dhcp;
  const auto *at = static_cast<const CHAR16 *>(loaded->LoadOptions);
  const CHAR16 *end = at + loaded->LoadOptionsSize / sizeof(CHAR16);
  CHAR16 word[kWordSize] = {};
  at = TakeWord(at, end, word);
  if (StrCmp(word, u"fixed") != 0) return ConnectionType::Dhcp;
  UINT16(*const lines[kAddressWords])
  [kOctets] = {&gFixedIpAddress, &gFixedIpSubnetMask, &gFixedIpGateway, &gFixedIpDnsServer};
  for (auto *line : lines) {
    at = TakeWord(at, end, word);
    if (!TakeOctets(word, *line)) return ConnectionType::None;
  }
  return ConnectionType::FixedIp;
}

void ReportAddress(const CHAR8 *what, const EFI_IPv4_ADDRESS &a) {
  Report("internet probe: %a %d.%d.%d.%d", what, a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
}

EFI_STATUS Download() {
  CHAR8 path[kDownloadPathSize] = {};
  for (UINTN i = 0; i + 1 < kDownloadPathSize && gDownloadPath[i] != 0; ++i)
    path[i] = gDownloadPath[i] == u'\\' ? '/' : static_cast<CHAR8>(gDownloadPath[i]);
  void *image = nullptr;
  UINTN size = 0;
  EFI_STATUS status =
      gKelmDownload->Download_File(gKelmDownload, const_cast<CHAR8 *>(gUpdateHost), path, TRUE, FALSE, &image, &size);
  Report("internet probe: download %a %r", path, status);
  if (EFI_ERROR(status)) return status;
  UINT32 crc = 0;
  status = gBS->CalculateCrc32(image, size, &crc);
  Report("internet probe: unpacked %ld bytes crc %08x", static_cast<UINT64>(size), crc);
  return status;
}

EFI_STATUS Run(EFI_HANDLE image) {
  ConnectEverything();
  gUpdateHost = PrivateUpdateServiceInUse() ? build_settings::kPrivateUpdateHost : build_settings::kPublicDownloadHost;
  gPppoeAccount = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * sizeof(CHAR16)));
  gPppoePassword = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * sizeof(CHAR16)));
  const ConnectionType type = ReadOptions(image);
  Report("internet probe: type %d host %a", static_cast<int>(type), gUpdateHost);
  if (type == ConnectionType::Dhcp) {
    gConnectionType = type;
    InstallNetworkProtocols();
    EFI_STATUS status = EFI_TIMEOUT;
    for (UINTN attempt = 0; attempt < kDhcpAttempts && status == EFI_TIMEOUT; ++attempt) status = ConnectNetwork();
    if (!EFI_ERROR(status)) CheckUpdateIndex();
  } else if (type == ConnectionType::FixedIp) {
    gConnectionType = type;
    ConnectWithEnteredSettings(nullptr, nullptr, 0, nullptr);
  } else {
    return EFI_INVALID_PARAMETER;
  }
  Report("internet probe: online %d adapter %d", gNetworkOnline ? 1 : 0, static_cast<int>(gNicIndex));
  ReportAddress("station", gDnsStationAddress);
  ReportAddress("resolver", gDnsServerAddress);
  ReportAddress("server", gServerAddress);
  HttpSession *session = gKelmHttp != nullptr ? gKelmHttp->Session : nullptr;
  if (session != nullptr && session->IndexRecords != nullptr)
    Report("internet probe: index %ld entries, newest %ld", session->IndexCount, session->IndexRecords[0].Version);
  Report("internet probe: panel %d path %s", static_cast<int>(gCurrentNetworkPanel), gDownloadPath);
  if (!gNetworkOnline || gCurrentNetworkPanel != NetworkPanel::Note) return EFI_NOT_FOUND;
  return Download();
}

}  // namespace

EFI_STATUS EFIAPI InternetProbeEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *) {
  const EFI_STATUS status = Run(image);
  Report("internet probe: done %r", status);
  return status;
}
