// A wire to a scripted access concentrator: one adapter with the Managed
// Network and IPv4 service bindings, whose MNP child hands every frame the
// client transmits to the peer and delivers the peer's answers through the
// armed receive token, honouring the EtherType filter. Every frame on the
// wire is kept, in order, for the checks and for a pcap capture.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/uefi/protocols/ip4.h"
#include "platform/uefi/protocols/managed_network.h"
#include "tests/firmware/machine.h"

namespace line {

using Bytes = std::vector<UINT8>;

struct WireFrame {
  bool FromClient = false;
  UINT64 Time = 0;  // 100 ns units
  Bytes Data;       // the whole Ethernet frame
};

struct LineAccess;

class ScriptedLine {
 public:
  explicit ScriptedLine(sim::Machine &machine);
  ~ScriptedLine();

  EFI_HANDLE Adapter() const { return adapter_; }
  static constexpr UINT8 kClientMac[6] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};

  // The peer: called for every frame the client sends.
  std::function<void(const Bytes &)> Peer;
  // Queues a frame to the client, delivered after delay (100 ns units).
  void Send(Bytes frame, UINT64 delay = 0);

  const std::vector<WireFrame> &Wire() const { return wire_; }
  std::vector<Bytes> SentByClient() const;
  UINT16 Filter() const { return filter_; }
  // Writes the wire as a pcap file (Ethernet link type).
  void WritePcap(const std::string &path) const;

  struct Mnp;

 private:
  struct Pending {
    UINT64 Due = 0;
    Bytes Data;
  };
  void Poll();
  static void EFIAPI PollNotify(EFI_EVENT, void *context);

  sim::Machine &machine_;
  EFI_HANDLE adapter_ = nullptr;
  EFI_EVENT poll_ = nullptr;
  std::deque<Pending> toClient_;
  std::vector<EFI_MANAGED_NETWORK_COMPLETION_TOKEN *> transmitted_;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN *armed_ = nullptr;
  std::vector<WireFrame> wire_;
  UINT16 filter_ = 0;
  Mnp *mnp_ = nullptr;

  friend struct Mnp;
  friend struct LineAccess;
};

}  // namespace line
