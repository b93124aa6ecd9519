// The fixture of the Internet update's tests: a machine with the engine's
// strings, the setup's page layer, and two network adapters behind
// scripted network clients. The clients' protocol instances are the
// product's own, with their members pointed at the script, so the flow
// installs, opens and calls them as it does on a board.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"
#include "update/internet/flash_steps.h"
#include "update/internet/internet_state.h"
#include "update/internet/network_connect.h"
#include "update/internet/network_page.h"
#include "update/internet/network_protocols.h"

namespace internet_test {

using Address = std::array<UINT8, 4>;
inline Address Of(const EFI_IPv4_ADDRESS &a) { return {a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]}; }
inline Address Of(const UINT8 *a) { return {a[0], a[1], a[2], a[3]}; }

struct Route {
  Address Subnet;
  Address Mask;
  Address Gateway;
  bool operator==(const Route &) const = default;
};

// A channel opened by the DNS or HTTP client: the adapter, the routes and
// the addresses in force when it was opened.
struct Channel {
  EFI_HANDLE Nic = nullptr;
  bool HadRoutes = false;
  std::vector<Route> Routes;
  Address Mask{};
  Address Station{};
  Address Server{};  // where DNS queries went
};

// What the scripted network does and what it saw.
struct Script {
  std::vector<EFI_HANDLE> CableList, PppoeList, DnsList, HttpList;
  EFI_STATUS CableListStatus = EFI_SUCCESS;
  std::vector<EFI_HANDLE> DeadCables;         // Start fails on these
  std::vector<EFI_HANDLE> MuteConcentrators;  // PPPoE discovery fails on these
  std::vector<EFI_HANDLE> RefusedLogins;      // the PPPoE session fails on these
  std::deque<EFI_STATUS> Lookups;             // GetIPbyName results; then success
  std::string IndexText;                      // the index GET_Idx parses
  EFI_STATUS IndexStatus = EFI_SUCCESS;
  EFI_STATUS DownloadStatus = EFI_SUCCESS;
  std::vector<UINT8> Image = {'C', 'A', 'P'};
  std::function<void()> DuringDownload;

  std::vector<EFI_HANDLE> Started;  // cable Start calls
  int CableStops = 0;
  std::vector<EFI_HANDLE> PppoeInits;
  std::vector<EFI_HANDLE> PppoeStops;  // the adapter of each stopped service
  int MnpResets = 0;
  std::string LoginName, LoginPassword;
  std::vector<Channel> Dns, Http;
  std::vector<std::string> IndexPaths;
  std::vector<std::string> Downloads;
  std::string Host;
};

Script &Net();

class InternetTest : public FirmwareTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The engine string's text in English.
  static std::u16string Engine(EngineString id);
  static std::u16string Engine(UINT16 id) { return Engine(static_cast<EngineString>(id)); }
  // The message panel's texts.
  static std::u16string MessageTitle() { return Engine(EngineString::NetworkMessageTitle); }
  static std::u16string MessageText() { return Engine(EngineString::NetworkMessageText); }

  void SetVariable(const char16_t *name, const EFI_GUID &guid, std::vector<UINT8> data,
                   UINT32 attributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS);
  // "NetworkStackVar" and "Setup" as the updater needs them.
  void EnableNetworkStack();

  EFI_HANDLE adapterA_ = nullptr;
  EFI_HANDLE adapterB_ = nullptr;
  CView root_{nullptr};
  CView *pageLayer_ = new CView(&root_);
  SetupNode flashPage_;
};

// While it lives every box ends after its first turn, which answers it
// with its second button. Answer() makes the next box that runs take the
// given answer instead.
class Boxes {
 public:
  Boxes() { gModalLeaveRequest = kModalLeave; }
  ~Boxes() { gModalLeaveRequest = 0; }
  static void Answer(UINT8 answer);
  // The text of the last box shown, or empty.
  static std::u16string LastText();
};

inline void Send(SetupNodeItem *item, WidgetEvent code, void *payload = nullptr) {
  WidgetEventRecord record{code};
  OnNodeWidgetEvent(item, &record, payload);
}

}  // namespace internet_test
