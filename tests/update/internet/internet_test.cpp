/*
 * Stands in for the network by giving the product's protocol instances functions that take their
 * results from one shared script and write back what they were called with. SetUp clears the
 * script and the product's globals, registers the engine's strings, creates two adapter handles
 * and only then hooks the clients. A test fills the script through Net(), runs the flow and reads
 * the same script for what happened. The DNS and HTTP connect calls write into the newest channel
 * record, so the matching init call has to come first. Message boxes are answered by a call posted
 * to the event loop before the box opens.
 */
#include "tests/update/internet/internet_test.h"

#include <algorithm>

#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/node_items.h"
#include "update/internet/network_stack_switch.h"
#include "update/net/update_index.h"

namespace internet_test {
namespace {

// SetUp assigns a fresh Script to this object, so a reference from Net() stays valid between
// tests, but one into its lists does not.
Script gScript;

// Installed with a null interface just to obtain new handles; the fakes tell adapters apart by
// handle, not by this GUID.
constexpr EFI_GUID kAdapterMark = {0x6F0A4D21, 0x1B5C, 0x4E77, {0x9C, 0x3A, 0x52, 0x8E, 0x10, 0xD4, 0x7B, 0x96}};

bool Holds(const std::vector<EFI_HANDLE> &list, EFI_HANDLE handle) {
  return std::find(list.begin(), list.end(), handle) != list.end();
}

// The caller gets its own pool copy, so freeing it leaves the script's list intact. The count is
// in handles, not bytes: two adapters give 2 and, with 8-byte handles, a block of 17 bytes. An
// empty list is a success with count 0, not an error.
EFI_STATUS GiveList(const std::vector<EFI_HANDLE> &list, UINTN *count, EFI_HANDLE **handles) {
  *count = list.size();
  // An empty list is still a pool block, as the firmware's would be.
  *handles = static_cast<EFI_HANDLE *>(AllocateZeroPool(list.size() * sizeof(EFI_HANDLE) + 1));
  CopyMem(*handles, list.data(), list.size() * sizeof(EFI_HANDLE));
  return EFI_SUCCESS;
}

// Copies the routes by value, so a record stays readable after the flow frees its table. A null
// info and an empty table both give an empty list, which is why the channels also keep HadRoutes.
std::vector<Route> RoutesOf(const IpInfo *info) {
  std::vector<Route> routes;
  for (UINT32 i = 0; info != nullptr && i < info->RouteTableSize; ++i)
    routes.push_back({Of(info->RouteTable[i].SubnetAddress), Of(info->RouteTable[i].SubnetMask),
                      Of(info->RouteTable[i].GatewayAddress)});
  return routes;
}

// --- Cable
EFI_STATUS EFIAPI CableList(KelmCableProtocol *, UINTN *count, EFI_HANDLE **handles) {
  if (EFI_ERROR(gScript.CableListStatus)) return gScript.CableListStatus;
  return GiveList(gScript.CableList, count, handles);
}
EFI_STATUS EFIAPI CableStart(KelmCableProtocol *, EFI_HANDLE nic, IpInfo *info) {
  // Recorded before the failure check, so Started also shows the adapters that gave no lease, in
  // the order they were tried.
  gScript.Started.push_back(nic);
  if (Holds(gScript.DeadCables, nic)) return EFI_TIMEOUT;
  *info = IpInfo{{{192, 0, 2, 100}}, {{255, 255, 255, 0}}, 1, nullptr};
  EFI_IP4_ROUTE_TABLE route = {};
  route.GatewayAddress = {{192, 0, 2, 1}};
  // The route is a local, so the lease needs a pool copy that outlives this call.
  info->RouteTable = static_cast<EFI_IP4_ROUTE_TABLE *>(AllocateCopyPool(sizeof(route), &route));
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI CableStop(KelmCableProtocol *) {
  ++gScript.CableStops;
  return EFI_SUCCESS;
}

// --- PPPoE: one service record per adapter.
struct FakeService {
  PppoeService Service;
  EFI_MANAGED_NETWORK_PROTOCOL Mnp{};
  // Kept beside the service because the later calls receive only the service pointer; ServiceOf
  // leads back to this handle.
  EFI_HANDLE Nic = nullptr;
};
FakeService gServices[2];

// In the managed network protocol, null configuration data means a reset, so that is the case
// counted.
EFI_STATUS EFIAPI MnpConfigure(EFI_MANAGED_NETWORK_PROTOCOL *, EFI_MANAGED_NETWORK_CONFIG_DATA *data) {
  if (data == nullptr) ++gScript.MnpResets;
  return EFI_SUCCESS;
}
// Matches by address, so it finds just the services handed out by PppoeInit. Discovery and Session
// rely on such a pointer; PppoeStop records a null adapter for one that is not found.
FakeService *ServiceOf(PppoeService *service) {
  for (FakeService &s : gServices)
    if (&s.Service == service) return &s;
  return nullptr;
}
EFI_STATUS EFIAPI PppoeList(KelmPppoeProtocol *, UINTN *count, EFI_HANDLE **handles) {
  return GiveList(gScript.PppoeList, count, handles);
}
EFI_STATUS EFIAPI PppoeInit(KelmPppoeProtocol *, EFI_HANDLE nic, PppoeService **service, PppoeConfig *config) {
  gScript.PppoeInits.push_back(nic);
  // The strings copy the login text, so the test can compare it after the flow has dropped its
  // configuration.
  gScript.LoginName = config->Login_Name;
  gScript.LoginPassword = config->Login_Password;
  // The two records are used in turn: the first init takes index 1, the second index 0, the third
  // index 1 again. The service of the previous adapter therefore stays readable, and its stop can
  // be matched, after the next one has been made.
  FakeService &fake = gServices[gScript.PppoeInits.size() % 2];
  // Clears what an earlier init left. The assignment also wipes the Mnp pointer, so the fields are
  // filled after it and point into the stored record.
  fake = FakeService{};
  fake.Nic = nic;
  fake.Mnp.Configure = MnpConfigure;
  fake.Service.Mnp = &fake.Mnp;
  *service = &fake.Service;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI PppoeDiscovery(KelmPppoeProtocol *, PppoeService *service) {
  return Holds(gScript.MuteConcentrators, ServiceOf(service)->Nic) ? EFI_TIMEOUT : EFI_SUCCESS;
}
EFI_STATUS EFIAPI PppoeSession(KelmPppoeProtocol *, PppoeService *service, UINT8 *local, UINT8 *dns) {
  if (Holds(gScript.RefusedLogins, ServiceOf(service)->Nic)) return EFI_ACCESS_DENIED;
  // Both results are four raw bytes. The peer's address doubles as the resolver, which lets a test
  // tell the session's resolver from the fallback.
  const UINT8 ours[4] = {100, 64, 0, 7};
  const UINT8 peer[4] = {100, 64, 0, 1};
  CopyMem(local, ours, 4);
  CopyMem(dns, peer, 4);
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI PppoeStop(KelmPppoeProtocol *, PppoeService *service) {
  gScript.PppoeStops.push_back(ServiceOf(service) != nullptr ? ServiceOf(service)->Nic : nullptr);
  return EFI_SUCCESS;
}

// --- DNS
EFI_STATUS EFIAPI DnsList(KelmDnsProtocol *, UINTN *count, EFI_HANDLE **handles) {
  return GiveList(gScript.DnsList, count, handles);
}
EFI_STATUS EFIAPI DnsInit(KelmDnsProtocol *, DnsSession **session, UINT8 mask[4]) {
  *session = static_cast<DnsSession *>(AllocateZeroPool(sizeof(DnsSession)));
  // Each init adds a record, so the number of records is the number of DNS attempts.
  gScript.Dns.push_back({});
  gScript.Dns.back().Mask = Of(mask);
  // The station and server come from globals, not arguments, so the flow must set them before the
  // init. Copying them here keeps the first server in the first record when a retry changes the
  // global.
  gScript.Dns.back().Station = Of(gDnsStationAddress);
  gScript.Dns.back().Server = Of(gDnsServerAddress);
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI DnsConnect(KelmDnsProtocol *, EFI_HANDLE nic, IpInfo *routes, DnsSession *) {
  gScript.Dns.back().Nic = nic;
  gScript.Dns.back().HadRoutes = routes != nullptr;
  gScript.Dns.back().Routes = RoutesOf(routes);
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI DnsLookup(KelmDnsProtocol *, DnsSession *, CHAR8 *host) {
  gScript.Host = host;
  // Results are used up one per lookup, then lookups succeed: with a single EFI_TIMEOUT queued,
  // the first lookup fails and the second works.
  if (gScript.Lookups.empty()) return EFI_SUCCESS;
  const EFI_STATUS status = gScript.Lookups.front();
  gScript.Lookups.pop_front();
  return status;
}

// --- HTTP and download
EFI_STATUS EFIAPI HttpList(KelmHttpProtocol *, UINTN *count, EFI_HANDLE **handles) {
  return GiveList(gScript.HttpList, count, handles);
}
EFI_STATUS EFIAPI HttpInit(KelmHttpProtocol *, HttpSession **session, UINT8 station[4], UINT8 mask[4]) {
  *session = static_cast<HttpSession *>(AllocateZeroPool(sizeof(HttpSession)));
  gScript.Http.push_back({});
  gScript.Http.back().Station = Of(station);
  gScript.Http.back().Mask = Of(mask);
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI HttpConnect(KelmHttpProtocol *, EFI_HANDLE nic, IpInfo *routes, HttpSession *) {
  gScript.Http.back().Nic = nic;
  gScript.Http.back().HadRoutes = routes != nullptr;
  gScript.Http.back().Routes = RoutesOf(routes);
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI GetIndex(KelmHttpProtocol *, HttpSession *session, CHAR8 *, CHAR8 *path) {
  gScript.IndexPaths.push_back(path);
  if (EFI_ERROR(gScript.IndexStatus)) return gScript.IndexStatus;
  // The parser stores a new record list in the session, so the previous one is freed first.
  FreeIdxRecords(session->IndexRecords);
  // Runs the product's parser on the script's text, so a badly formed index fails with the
  // parser's own status.
  return AnalyzeIdx(std::span<const CHAR8>(gScript.IndexText.data(), gScript.IndexText.size()), &session->IndexRecords,
                    &session->IndexCount);
}
EFI_STATUS EFIAPI DownloadFile(KelmDownloadProtocol *self, CHAR8 *, CHAR8 *path, BOOLEAN, BOOLEAN, void **image,
                               UINTN *size) {
  gScript.Downloads.push_back(path);
  // The hook runs before the status is read, so it can still decide the outcome by setting
  // DownloadStatus.
  if (gScript.DuringDownload) gScript.DuringDownload();
  if (EFI_ERROR(gScript.DownloadStatus)) return gScript.DownloadStatus;
  // The session owns the image and the caller gets the same pointer, so an image from an earlier
  // download must not be used after this line. The flow must have given the download protocol its
  // session by now.
  FreePoolAndNull(self->Session->Rom);
  self->Session->Rom = AllocateCopyPool(gScript.Image.size(), gScript.Image.data());
  self->Session->RomSize = gScript.Image.size();
  *image = self->Session->Rom;
  *size = self->Session->RomSize;
  return EFI_SUCCESS;
}

// Overwrites members of the product's own instances; a member not named here keeps its value.
void ScriptTheClients() {
  gKelmCableProtocol.DeviceHandle = CableList;
  gKelmCableProtocol.Start = CableStart;
  gKelmCableProtocol.Stop = CableStop;
  gKelmPppoeProtocol.DeviceHandle = PppoeList;
  gKelmPppoeProtocol.PPPOEInit = PppoeInit;
  gKelmPppoeProtocol.Discovery = PppoeDiscovery;
  gKelmPppoeProtocol.Session = PppoeSession;
  gKelmPppoeProtocol.Stop = PppoeStop;
  gKelmDnsProtocol.DNSDeviceHandle = DnsList;
  gKelmDnsProtocol.DNSInit = DnsInit;
  gKelmDnsProtocol.DNSConnect = DnsConnect;
  gKelmDnsProtocol.GetIPbyName = DnsLookup;
  gKelmHttpProtocol.DeviceHandle = HttpList;
  gKelmHttpProtocol.HTTPInit = HttpInit;
  gKelmHttpProtocol.HTTPConnect = HttpConnect;
  gKelmHttpProtocol.GET_Idx = GetIndex;
  gKelmDownloadProtocol.Download_File = DownloadFile;
}

// Every power-on starts from the state of a fresh boot.
void ForgetEarlierBoots() {
  gNetworkProtocolHandle = nullptr;
  gKelmCable = nullptr;
  gKelmPppoe = nullptr;
  gKelmDns = nullptr;
  gKelmHttp = nullptr;
  gKelmDownload = nullptr;
  gNetworkOnline = false;
  gConnectionSelection = gConnectionType = gConnectedType = ConnectionType::None;
  gNetworkPageNode = nullptr;
  gPppoeService = nullptr;
  gDnsSession = nullptr;
  gHttpSession = nullptr;
  gIpInfo = IpInfo{};
  // The protocol instances outlive a test, so a session left in them would carry over into the
  // next one.
  gKelmHttpProtocol.Session = nullptr;
  gKelmDownloadProtocol.Session = nullptr;
  gFlashSteps = FlashSteps{};
}

}  // namespace

Script &Net() { return gScript; }

// The order matters: globals are cleared before new state is stored in them, and the image
// services are recorded before the string protocols are located.
void InternetTest::SetUp() {
  gScript = Script{};
  ForgetEarlierBoots();
  Machine().AttachTextOutput();
  EFI_HANDLE image = nullptr;
  BS()->InstallProtocolInterface(&image, &kAdapterMark, EFI_NATIVE_INTERFACE, nullptr);
  RecordImageServices(image, ST());
  ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  gEngineHiiHandle = hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
  ASSERT_NE(gEngineHiiHandle, nullptr);
  CRootController *controller = GetRootController();
  controller->AddRef();
  pageLayer_->SetController(controller);
  controller->RootView = nullptr;
  BS()->InstallProtocolInterface(&adapterA_, &kAdapterMark, EFI_NATIVE_INTERFACE, nullptr);
  BS()->InstallProtocolInterface(&adapterB_, &kAdapterMark, EFI_NATIVE_INTERFACE, nullptr);
  ScriptTheClients();
  gCurrentFormPageNode = &flashPage_;
  gLastShownPageNode = &flashPage_;
  gUpdateHost = "update.example.com";
  // The capacity counts characters, hence the factor for bytes. Zeroed memory makes both texts
  // empty strings.
  gPppoeAccount = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * sizeof(CHAR16)));
  gPppoePassword = static_cast<CHAR16 *>(AllocateZeroPool(kPppoeTextCapacity * sizeof(CHAR16)));
}

// The global set to null here points at flashPage_, a member that dies with the fixture. The base
// class goes last, as it ends the machine the steps before it run on.
void InternetTest::TearDown() {
  ResetShownPages();
  GetRootController()->SetView(nullptr);
  gCurrentFormPageNode = nullptr;
  FirmwareTest::TearDown();
}

std::u16string InternetTest::Engine(EngineString id) {
  PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(id), u"en-US"));
  return text ? std::u16string(reinterpret_cast<const char16_t *>(text.get())) : u"<none>";
}

void InternetTest::SetVariable(const char16_t *name, const EFI_GUID &guid, std::vector<UINT8> data, UINT32 attributes) {
  // A failed ASSERT leaves just this helper, not the calling test. The casts are needed because
  // the firmware service takes pointers to non-const.
  ASSERT_EQ(RT()->SetVariable(reinterpret_cast<CHAR16 *>(const_cast<char16_t *>(name)), const_cast<EFI_GUID *>(&guid),
                              attributes, data.size(), data.data()),
            EFI_SUCCESS);
}

namespace {

// Gives one answer from inside the event loop, since the code that opens a box is still waiting
// for it to end.
class AnswerCall : public CDeferredCall {
 public:
  explicit AnswerCall(UINT8 answer) : answer_(answer) {}
  void Run() override {
    // If no message box is on screen when the call runs, the answer is dropped and does not wait
    // for a later box.
    if (gModalDialogActive && gLastShownPageNode == gMessagePopupNode) AnswerMessageBox(answer_);
    Release();
  }

 private:
  UINT8 answer_;
};

}  // namespace

void Boxes::Answer(UINT8 answer) { (new AnswerCall(answer))->Post(); }

std::u16string Boxes::LastText() {
  std::u16string shown;
  if (gMessagePopupNode == nullptr) return shown;
  ForEachNode(gMessagePopupNode, [&](SetupNode *node) {
    if (node->SubId != static_cast<UINT32>(MessagePopupPart::Text) || node->Item == nullptr) return;
    DisplayBlock block = GetItemDisplayData(node->Item);
    // The text is copied into the string before the block is freed. If several text nodes hold
    // data, the last one visited wins.
    if (block.Data != nullptr) shown = reinterpret_cast<const char16_t *>(block.Data);
    FreePoolAndNull(block.Data);
  });
  return shown;
}

void InternetTest::EnableNetworkStack() {
  SetVariable(u"NetworkStackVar", gNetworkStackVarGuid, {1, 0, 0, 0, 0, 0, 0, 0});
  std::vector<UINT8> setup(621, 0);
  setup[600] = 6;
  SetVariable(u"Setup", gSetupVariableGuid, setup);
}

}  // namespace internet_test
