// Shots of the network page's panels for `make screenshots`, drawn by the
// page's own nodes and widgets.
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"
#include "update/internet/internet_state.h"
#include "update/internet/network_page.h"

namespace {

// The setup's page layer, and the text buffers the page's entries edit.
void PrepareStage(ScreenStage &stage) {
  PreparePageStage(stage);
  // The previous shot's widgets went with its stage.
  gNetworkPageNode = nullptr;
  // Allocated once and kept from shot to shot, so a text stays until another shot overwrites it.
  // The factor 2 is the size of a CHAR16.
  if (gPppoeAccount == nullptr) gPppoeAccount = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * 2));
  if (gPppoePassword == nullptr) gPppoePassword = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * 2));
}

// The stage comes first because it drops the old page node, and the switch comes last because it
// picks the panel and the focus that the shot shows.
void Show(ScreenStage &stage, NetworkPanel panel, NetworkNode focus) {
  PrepareStage(stage);
  BuildNetworkPage();
  ResetNetworkPage();
  SwitchNetworkPanel(panel, focus);
}

// The constant registers the shot during static initialization; the lambda does the drawing once
// it is given a stage.
const PageShotRegistration kTypes("internet", "network_connection_type", [](ScreenStage &stage) {
  Show(stage, NetworkPanel::ConnectionType, NetworkNode::DhcpButton);
});

const PageShotRegistration kPppoe("internet", "network_pppoe", [](ScreenStage &stage) {
  StrCpyS(gPppoeAccount, kPppoeTextCapacity, u"user@isp.example");
  StrCpyS(gPppoePassword, kPppoeTextCapacity, u"secret");
  Show(stage, NetworkPanel::Pppoe, NetworkNode::PppoeAccount);
});

const PageShotRegistration kFixed("internet", "network_fixed_ip", [](ScreenStage &stage) {
  const UINT16 ip[4] = {192, 168, 1, 20}, mask[4] = {255, 255, 255, 0}, gw[4] = {192, 168, 1, 1},
               dns[4] = {192, 168, 1, 1};
  // The octets are stored before Show builds the page, so the entries have these values to
  // display.
  for (UINTN i = 0; i < kOctets; ++i) {
    gFixedIpAddress[i] = ip[i];
    gFixedIpSubnetMask[i] = mask[i];
    gFixedIpGateway[i] = gw[i];
    gFixedIpDnsServer[i] = dns[i];
  }
  Show(stage, NetworkPanel::FixedIp, NetworkNode::FirstOctet);
});

const PageShotRegistration kNote("internet", "network_note", [](ScreenStage &stage) {
  PrepareStage(stage);
  BuildNetworkPage();
  // Replaces the file name string once the page exists and before the panel is shown.
  SetNodeString(static_cast<UINT16>(EngineString::LatestBiosFileName), u"B6101.zip", nullptr, 0);
  ResetNetworkPage();
  SwitchNetworkPanel(NetworkPanel::Note, NetworkNode::DownloadOk);
  // Comes after the switch, so it has the last word on whether this node is visible.
  SetNetworkNodeVisible(NetworkNode::Downloading, false);
});

const PageShotRegistration kMessage("internet", "network_message", [](ScreenStage &stage) {
  PrepareStage(stage);
  BuildNetworkPage();
  // Takes the text of the third argument's string for the title, and the next call does the same
  // for the body. Both are in place before the panel is switched to.
  CopyStringToNode(static_cast<UINT16>(EngineString::NetworkMessageTitle), NetworkNode::MessageTitle,
                   static_cast<UINT16>(EngineString::UpdateFileNotFound));
  CopyStringToNode(static_cast<UINT16>(EngineString::NetworkMessageText), NetworkNode::MessageText,
                   static_cast<UINT16>(EngineString::ServerConnectionFailed));
  ResetNetworkPage();
  SwitchNetworkPanel(NetworkPanel::Message, NetworkNode::MessageOk);
});

}  // namespace
