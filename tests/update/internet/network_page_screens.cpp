// Shots of the network page's panels for `make screenshots`, drawn at the
// design size by the page's own nodes and widgets.
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/views/root_controller.h"
#include "update/internet/internet_state.h"
#include "update/internet/network_page.h"

namespace {

constexpr INT32 kWidth = 1024;
constexpr INT32 kHeight = 768;

// The page layer of the setup inside the stage's page, and the engine's
// strings, which the rig's machine does not load itself.
void PrepareStage(ScreenStage &stage) {
  if (gEngineHiiHandle == nullptr && !EFI_ERROR(LocateHiiProtocols()))
    gEngineHiiHandle = hii_packages::Register(gBS, hii_packages::ReadFile(FOYER_ENGINE_HPK));
  ResetShownPages();
  CView *layer = stage.Panel(0, 0, kWidth, kHeight);
  CRootController *controller = GetRootController();
  controller->AddRef();
  layer->SetController(controller);
  controller->RootView = nullptr;
  // The previous shot's widgets went with its stage.
  gNetworkPageNode = nullptr;
  gCurrentFormPageNode = nullptr;
  if (gPppoeAccount == nullptr) gPppoeAccount = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * 2));
  if (gPppoePassword == nullptr) gPppoePassword = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * 2));
}

void Show(ScreenStage &stage, NetworkPanel panel, NetworkNode focus) {
  PrepareStage(stage);
  BuildNetworkPage();
  ResetNetworkPage();
  SwitchNetworkPanel(panel, focus);
}

const ScreenRegistration kTypes(
    "internet", "network_connection_type",
    [](ScreenStage &stage) { Show(stage, NetworkPanel::ConnectionType, NetworkNode::DhcpButton); }, kWidth, kHeight);

const ScreenRegistration kPppoe(
    "internet", "network_pppoe",
    [](ScreenStage &stage) {
      StrCpyS(gPppoeAccount, kPppoeTextCapacity, u"user@isp.example");
      StrCpyS(gPppoePassword, kPppoeTextCapacity, u"secret");
      Show(stage, NetworkPanel::Pppoe, NetworkNode::PppoeAccount);
    },
    kWidth, kHeight);

const ScreenRegistration kFixed(
    "internet", "network_fixed_ip",
    [](ScreenStage &stage) {
      const UINT16 ip[4] = {192, 168, 1, 20}, mask[4] = {255, 255, 255, 0}, gw[4] = {192, 168, 1, 1},
                   dns[4] = {192, 168, 1, 1};
      for (UINTN i = 0; i < kOctets; ++i) {
        gFixedIpAddress[i] = ip[i];
        gFixedIpSubnetMask[i] = mask[i];
        gFixedIpGateway[i] = gw[i];
        gFixedIpDnsServer[i] = dns[i];
      }
      Show(stage, NetworkPanel::FixedIp, NetworkNode::FirstOctet);
    },
    kWidth, kHeight);

const ScreenRegistration kNote(
    "internet", "network_note",
    [](ScreenStage &stage) {
      PrepareStage(stage);
      BuildNetworkPage();
      SetNodeString(static_cast<UINT16>(EngineString::LatestBiosFileName), u"B6101.zip", nullptr, 0);
      ResetNetworkPage();
      SwitchNetworkPanel(NetworkPanel::Note, NetworkNode::DownloadOk);
      SetNetworkNodeVisible(NetworkNode::Downloading, false);
    },
    kWidth, kHeight);

const ScreenRegistration kMessage(
    "internet", "network_message",
    [](ScreenStage &stage) {
      PrepareStage(stage);
      BuildNetworkPage();
      CopyStringToNode(static_cast<UINT16>(EngineString::NetworkMessageTitle), NetworkNode::MessageTitle,
                       static_cast<UINT16>(EngineString::UpdateFileNotFound));
      CopyStringToNode(static_cast<UINT16>(EngineString::NetworkMessageText), NetworkNode::MessageText,
                       static_cast<UINT16>(EngineString::ServerConnectionFailed));
      ResetNetworkPage();
      SwitchNetworkPanel(NetworkPanel::Message, NetworkNode::MessageOk);
    },
    kWidth, kHeight);

}  // namespace
