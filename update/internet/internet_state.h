// The state of the Internet update: the connection type the user chose and
// the one that is up, the network page and its panels, the texts of the
// PPPoE and fixed-address boxes, and the newest image the index offers.
// It lives for one power-on.
#pragma once

#include "platform/uefi/types.h"

struct SetupNode;

enum class ConnectionType : UINTN { None = 0, Dhcp = 1, Pppoe = 2, FixedIp = 3 };

// The panels of the network page, by their layout groups.
enum class NetworkPanel : UINT32 {
  ConnectionType = 702517,
  Pppoe = 702527,
  FixedIp = 702537,
  Note = 702577,
  Message = 702586,
};

// The first press of a connection-type button selects it, the second acts.
extern ConnectionType gConnectionSelection;
// The type being set up, and the type of the link that is up.
extern ConnectionType gConnectionType;
extern ConnectionType gConnectedType;
// A complete connect (link, name lookup and HTTP) is up.
extern bool gNetworkOnline;
extern NetworkPanel gCurrentNetworkPanel;
extern SetupNode *gNetworkPageNode;
// The update host in use, chosen by "FTMActiveFlag".
extern const CHAR8 *gUpdateHost;

// "FTMActiveFlag" absent or 1: the private update service, with its host
// and index directory; otherwise the public one.
bool PrivateUpdateServiceInUse();

// The PPPoE boxes take at most 40 characters, what the PPPoE settings hold.
inline constexpr UINTN kPppoeTextCapacity = 41;
extern CHAR16 *gPppoeAccount;
extern CHAR16 *gPppoePassword;

// The octets of the fixed-address boxes.
inline constexpr UINTN kOctets = 4;
extern UINT16 gFixedIpAddress[kOctets];
extern UINT16 gFixedIpSubnetMask[kOctets];
extern UINT16 gFixedIpGateway[kOctets];
extern UINT16 gFixedIpDnsServer[kOctets];

// Directory and file name of the newest image, "/"-separated after the
// download starts.
inline constexpr UINTN kDownloadPathSize = 100;
extern CHAR16 gDownloadPath[kDownloadPathSize];
