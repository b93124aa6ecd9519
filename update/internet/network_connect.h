// Bringing a connection up for the type the user chose: a DHCP lease, a
// PPPoE session or a fixed address on one adapter, then the update host
// resolved and the HTTP client connected to it over that same adapter.
// Failures are shown on the network page (ShowNetworkError).
#pragma once

#include "update/net/net_types.h"
#include "update/net/pppoe/pppoe_protocol.h"

struct DnsSession;
struct HttpSession;

// Which adapter of its list (0 or 1) the connection uses.
extern UINT8 gNicIndex;
// The adapter the link came up on: the handle the DNS and HTTP channels use.
extern EFI_HANDLE gConnectedNic;
extern PppoeService *gPppoeService;
extern DnsSession *gDnsSession;
extern HttpSession *gHttpSession;
extern EFI_IPv4_ADDRESS gHttpStationAddress;
extern EFI_IPv4_ADDRESS gStationSubnetMask;
extern EFI_IPv4_ADDRESS gFixedGateway;
extern EFI_IPv4_ADDRESS gPeerDnsAddress;
extern EFI_IPv4_ADDRESS gPppoeLocalAddress;
extern IpInfo gIpInfo;
extern UINTN gDnsRetryCount;

// A lookup that times out is tried again with the fallback resolver this
// many times.
inline constexpr UINTN kDnsRetryLimit = 2;

// Connects for gConnectionType. On success the HTTP session is ready for
// the index and the download, and the link counts as online. A failed
// lookup on a fixed address returns its status without a message; the
// caller decides.
EFI_STATUS ConnectNetwork();

// Ends the link that is up (or being set up): the cable or PPPoE client is
// stopped and the adapter lists are freed.
void EndNetworkLink();

// The adapter lists of the last connect, for the fixed-address count.
UINTN ListedDnsAdapters();
