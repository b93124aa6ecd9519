// The network page's flow: the connection-type buttons (the first press
// selects, the second acts), the panels' OK and Back, and the entry.
#include "update/internet/internet_update.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/build_settings.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/views/control.h"
#include "update/internet/network_connect.h"
#include "update/internet/network_errors.h"
#include "update/internet/network_page.h"
#include "update/internet/network_protocols.h"
#include "update/internet/network_stack_switch.h"

namespace {

constexpr UINTN kTwoAdapters = 2;

// Connects by DHCP, or by PPPoE or a fixed address once its panel's values
// are in; an index check follows a link that came up.
void ActOnSelection(ConnectionType type) {
  gConnectionSelection = ConnectionType::None;
  gConnectionType = type;
  switch (type) {
    case ConnectionType::Dhcp:
      InstallNetworkProtocols();
      if (!EFI_ERROR(ConnectNetwork())) CheckUpdateIndex();
      break;
    case ConnectionType::Pppoe:
      SwitchNetworkPanel(NetworkPanel::Pppoe, NetworkNode::PppoeAccount);
      break;
    case ConnectionType::FixedIp:
      SwitchNetworkPanel(NetworkPanel::FixedIp, NetworkNode::FirstOctet);
      break;
    default:
      break;
  }
}

void PressTypeButton(ConnectionType type) {
  if (gConnectionSelection == type) {
    ActOnSelection(type);
  } else {
    gConnectionSelection = type;
  }
}

// The key action Enter to a box's widget commits what is typed there.
void CommitBox(INT32 group) {
  if (gNetworkPageNode == nullptr) return;
  SetupNode *node = FindNodeById(gNetworkPageNode, group);
  if (node != nullptr && node->Widget != nullptr) node->Widget->OnKey(static_cast<UINT32>(KeyAction::Enter));
}

bool IsActivation(const void *event) {
  if (event == nullptr) return false;
  WidgetEventRecord record;
  CopyMem(&record, event, sizeof(record));
  return record.Code == WidgetEvent::Activate;
}

EFI_STATUS ConnectFixedAddress() {
  for (INT32 group = static_cast<INT32>(NetworkNode::FirstOctet); group <= static_cast<INT32>(NetworkNode::LastOctet);
       group += kOctetGroupStep)
    CommitBox(group);
  InstallNetworkProtocols();
  // The adapters a fixed address can use are those the DNS client lists.
  const UINTN adapters = ListedDnsAdapters();
  if (adapters == 0) {
    ShowNetworkError(NetworkError::NoLink);
    return EFI_NOT_FOUND;
  }
  gNicIndex = 0;
  EFI_STATUS status = ConnectNetwork();
  if (EFI_ERROR(status) && adapters == kTwoAdapters) {
    gNicIndex = 1;
    status = ConnectNetwork();
  }
  if (EFI_ERROR(status)) {
    ShowNetworkError(NetworkError::NoLink);
    return status;
  }
  CheckUpdateIndex();
  return status;
}

}  // namespace

void EnterInternetUpdate() {
  if (!EnsureNetworkStackEnabled()) return;
  gUpdateHost = PrivateUpdateServiceInUse() ? build_settings::kPrivateUpdateHost : build_settings::kPublicDownloadHost;
  WipeAndFreeString(gPppoeAccount);
  WipeAndFreeString(gPppoePassword);
  gPppoeAccount = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * sizeof(CHAR16)));
  gPppoePassword = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * sizeof(CHAR16)));
  BuildNetworkPage();
  if (gNetworkPageNode == nullptr) return;
  ResetNetworkPage();
  DebugTrace(0, "Foyer: network page opened for %a\n", gUpdateHost);
  if (gNetworkOnline) CheckUpdateIndex();
}

void InternetButtonHandler(SetupNodeItem *, void *, UINT32, void *event) {
  if (IsActivation(event)) EnterInternetUpdate();
}

void SelectDhcpConnection(SetupNodeItem *, void *, UINT32, void *) { PressTypeButton(ConnectionType::Dhcp); }
void SelectPppoeConnection(SetupNodeItem *, void *, UINT32, void *) { PressTypeButton(ConnectionType::Pppoe); }
void SelectFixedIpConnection(SetupNodeItem *, void *, UINT32, void *) { PressTypeButton(ConnectionType::FixedIp); }

void ConnectionTypeNextHandler(SetupNodeItem *, void *, UINT32, void *) {
  if (gConnectionSelection != ConnectionType::None) ActOnSelection(gConnectionSelection);
}

void ShowConnectionTypePanel(SetupNodeItem *, void *, UINT32, void *) {
  SwitchNetworkPanel(NetworkPanel::ConnectionType, NetworkNode::DhcpButton);
}

void ConnectWithEnteredSettings(SetupNodeItem *, void *, UINT32, void *) {
  if (gConnectionType == ConnectionType::Pppoe) {
    CommitBox(static_cast<INT32>(NetworkNode::PppoeAccount));
    CommitBox(static_cast<INT32>(NetworkNode::PppoePassword));
    InstallNetworkProtocols();
    if (!EFI_ERROR(ConnectNetwork())) CheckUpdateIndex();
    return;
  }
  if (gConnectionType == ConnectionType::FixedIp) ConnectFixedAddress();
}

void CloseNetworkMessage(SetupNodeItem *, void *, UINT32, void *) {
  gCurrentNetworkPanel = NetworkPanel::ConnectionType;
  ShowPageNode(gCurrentFormPageNode, nullptr);
}

void CancelNetworkPage(SetupNodeItem *, void *, UINT32, void *) { ShowPageNode(gCurrentFormPageNode, nullptr); }

void DownloadAndFlashHandler(SetupNodeItem *, void *, UINT32, void *) { DownloadAndFlash(); }
