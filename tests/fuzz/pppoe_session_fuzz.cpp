// Fuzz entry for the PPPoE client and the PPP engine inside its session:
// any input is what an access concentrator sends (pppoe_frames.h), one
// group of frames in answer to each frame the client sends. The client
// runs discovery and, when it finds a concentrator, the session (LCP, PAP
// or CHAP, IPCP), then stops. A read outside a frame is the address
// sanitizer's to catch; a wait without end is the simulated machine's (a
// violation); a pool block kept after the stop (the session-data record
// aside) or a session that is not in its session state stops the run here.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/pppoe_frames.h"
#include "tests/update_ppp/scripted_line.h"
#include "update/net/pppoe/pppoe_client.h"

namespace {

constexpr UINTN kLinePoll = 2000;  // microseconds
// What the network can deliver at all: an Ethernet header, and no more
// than the largest frame.
constexpr size_t kEthernetHeader = 14;
constexpr size_t kLargestFrame = 1514;
constexpr EFI_GUID kImageMark = {0x6B1E4F0A, 0x55C1, 0x4E0B, {0x9A, 0x31, 0x0D, 0x4E, 0x7A, 0x21, 0x90, 0x3C}};

sim::Machine &PppoeMachine() {
  sim::Machine &machine = fuzz::Machine();
  static EFI_HANDLE image = nullptr;
  if (image == nullptr) {
    gBS->InstallProtocolInterface(&image, const_cast<EFI_GUID *>(&kImageMark), EFI_NATIVE_INTERFACE, nullptr);
  }
  // The client's own image: the agent of its opens and the home of the
  // session-data record.
  RecordImageServices(image, gST);
  gKelmPppoeProtocol.ImageHandle = image;
  return machine;
}

// The session-data record: made by the first session, kept for the
// platform's network driver from then on.
bool SessionRecordInstalled() {
  void *record = nullptr;
  return gBS->LocateProtocol(const_cast<EFI_GUID *>(&gKelmPppoeDataGuid), nullptr, &record) == EFI_SUCCESS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = PppoeMachine();
  const std::vector<pppoe_fuzz::Group> groups = pppoe_fuzz::Split(data, size);
  const size_t blocksBefore = machine.LivePoolBlocks();
  const bool hadRecord = SessionRecordInstalled();
  {
    line::ScriptedLine wire(machine);
    size_t next = 0;
    wire.Peer = [&](const line::Bytes &) {
      if (next < groups.size()) {
        for (const pppoe_fuzz::Frame &frame : groups[next]) {
          if (frame.size() >= kEthernetHeader && frame.size() <= kLargestFrame) wire.Send(frame);
        }
        ++next;
      }
    };
    PppoeConfig config;
    std::strncpy(config.Login_Name, "user@isp", sizeof(config.Login_Name) - 1);
    std::strncpy(config.Login_Password, "s3cret-pass", sizeof(config.Login_Password) - 1);
    PppoeService *service = nullptr;
    fuzz::Require(gKelmPppoeProtocol.PPPOEInit(&gKelmPppoeProtocol, wire.Adapter(), &service, &config) == EFI_SUCCESS);
    if (gKelmPppoeProtocol.Discovery(&gKelmPppoeProtocol, service) == EFI_SUCCESS) {
      UINT8 address[4] = {};
      UINT8 dns[8] = {};
      if (gKelmPppoeProtocol.Session(&gKelmPppoeProtocol, service, address, dns) == EFI_SUCCESS) {
        fuzz::Require(service->PPPOEState == PppoeState::Session);
      }
    }
    gKelmPppoeProtocol.Stop(&gKelmPppoeProtocol, service);
    // The last frames' transmits complete on the line's next poll.
    gBS->Stall(kLinePoll);
  }
  const size_t record = !hadRecord && SessionRecordInstalled() ? 1 : 0;
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore + record);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
