#include "update/internet/internet_state.h"

#include "platform/services.h"
#include "resources/board/board_variables.h"

namespace {

CHAR16 kFtmActiveFlagName[] = u"FTMActiveFlag";
constexpr UINT8 kPrivateService = 1;

}  // namespace

ConnectionType gConnectionSelection = ConnectionType::None;
ConnectionType gConnectionType = ConnectionType::None;
ConnectionType gConnectedType = ConnectionType::None;
bool gNetworkOnline = false;
NetworkPanel gCurrentNetworkPanel = NetworkPanel::ConnectionType;
SetupNode *gNetworkPageNode = nullptr;
const CHAR8 *gUpdateHost = nullptr;
CHAR16 *gPppoeAccount = nullptr;
CHAR16 *gPppoePassword = nullptr;
UINT16 gFixedIpAddress[kOctets] = {};
UINT16 gFixedIpSubnetMask[kOctets] = {};
UINT16 gFixedIpGateway[kOctets] = {};
UINT16 gFixedIpDnsServer[kOctets] = {};
CHAR16 gDownloadPath[kDownloadPathSize] = {};

bool PrivateUpdateServiceInUse() {
  UINT8 flag = 0;
  UINTN size = sizeof(flag);
  const EFI_STATUS status =
      gRT->GetVariable(kFtmActiveFlagName, const_cast<EFI_GUID *>(&kBoardVariableGuid), nullptr, &size, &flag);
  return EFI_ERROR(status) || flag == kPrivateService;
}
