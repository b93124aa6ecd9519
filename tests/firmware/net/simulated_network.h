// A simulated network adapter for host tests: the UDP4 and TCP4 service
// bindings and IPv4 Config 2 on one handle, whose far end is a scripted
// peer inside the test. A test says what the peer sends in answer to what
// the client sent, and reads back everything the client sent. Each Poll
// costs one millisecond of virtual time, so a wait that polls always ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/uefi/protocols/tcp4.h"
#include "platform/uefi/protocols/udp4.h"
#include "tests/firmware/machine.h"

namespace sim::net {

inline constexpr UINT64 kPollCost = 10'000;  // 1 ms of virtual time
inline constexpr UINT64 kMillisecond = 10'000;

// Something the peer sends: bytes after a delay, or the end of its side of
// the connection (TCP only). The bytes are shared, so a peer may send the
// same block many times without copying it.
struct Delivery {
  std::shared_ptr<const std::vector<UINT8>> Bytes;
  UINT64 Delay = 0;  // 100 ns units after the client's send
  bool Fin = false;
};

Delivery Bytes(std::string_view text, UINT64 delay = 0);
Delivery Bytes(std::span<const UINT8> bytes, UINT64 delay = 0);
Delivery Bytes(std::shared_ptr<const std::vector<UINT8>> bytes, UINT64 delay = 0);
Delivery Fin(UINT64 delay = 0);

// The far end of every UDP instance of the adapter.
struct UdpPeer {
  // Called for each datagram the client sends; returns what comes back.
  std::function<std::vector<Delivery>(std::span<const UINT8> sent)> Answer;
  std::vector<std::vector<UINT8>> Sent;
  std::vector<EFI_UDP4_CONFIG_DATA> Configurations;
  std::vector<EFI_IP4_ROUTE_TABLE> Routes;
};

// The far end of every TCP connection of the adapter.
struct TcpPeer {
  // Connect completes with this status after ConnectDelay; nullopt never
  // completes.
  std::optional<EFI_STATUS> ConnectStatus = EFI_SUCCESS;
  UINT64 ConnectDelay = 0;
  // Called with each complete request (up to its blank line); returns what
  // the server sends.
  std::function<std::vector<Delivery>(const std::string &request)> Answer;
  // The server closes a connection idle for this long (0: never).
  UINT64 IdleClose = 0;
  std::vector<std::string> Requests;  // per connection in order
  std::vector<EFI_TCP4_CONFIG_DATA> Configurations;
  std::vector<EFI_TCP4_OPTION> Options;
  size_t Connections = 0;
};

// The lease that IPv4 Config 2 obtains once the policy becomes DHCP.
struct DhcpServer {
  std::optional<UINT64> LeaseDelay = 1000 * kMillisecond;  // nullopt: no server
  // Interface notifications before the lease, each with address 0.0.0.0.
  int EmptyNotifications = 0;
  // Whether the lease itself is announced, or only seen by reading.
  bool NotifyLease = true;
  // The lease comes right after the client asked how large the interface
  // information is, so the read that follows finds it larger.
  bool LeaseBetweenReads = false;
  EFI_IPv4_ADDRESS Address = {{192, 0, 2, 10}};
  EFI_IPv4_ADDRESS Mask = {{255, 255, 255, 0}};
  std::vector<EFI_IP4_ROUTE_TABLE> Routes = {{{{192, 0, 2, 0}}, {{255, 255, 255, 0}}, {{0, 0, 0, 0}}},
                                             {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{192, 0, 2, 1}}}};
  std::vector<EFI_IP4_CONFIG2_POLICY> Policies;  // as set by the client
};

class Adapter {
 public:
  // Installs the adapter's protocols on a new handle of the machine.
  explicit Adapter(Machine &machine, bool withConfig2 = true);
  ~Adapter();
  Adapter(const Adapter &) = delete;
  Adapter &operator=(const Adapter &) = delete;

  EFI_HANDLE Handle() const;
  UdpPeer &Udp();
  TcpPeer &Tcp();
  DhcpServer &Dhcp();

  size_t LiveChildren() const;        // instances not yet destroyed
  size_t PendingTokens() const;       // receive tokens neither completed nor cancelled
  size_t UnrecycledReceives() const;  // UDP receive data not handed back
  size_t Cancels() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim::net
