// The simulated adapter: UDP4, TCP4 and IPv4 Config 2 over scripted peers.
#include "tests/firmware/net/simulated_network.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <list>
#include <utility>

namespace sim::net {

// Copies the text into a shared, read-only buffer, so copies of the Delivery share one set of
// bytes and the caller's text may go away at once.
Delivery Bytes(std::string_view text, UINT64 delay) {
  return Delivery{std::make_shared<const std::vector<UINT8>>(text.begin(), text.end()), delay, false};
}
Delivery Bytes(std::span<const UINT8> bytes, UINT64 delay) {
  return Delivery{std::make_shared<const std::vector<UINT8>>(bytes.begin(), bytes.end()), delay, false};
}
// Takes a buffer that already exists without copying it, so one large body can serve many
// deliveries. A null pointer is accepted and is received as zero bytes.
Delivery Bytes(std::shared_ptr<const std::vector<UINT8>> bytes, UINT64 delay) {
  return Delivery{std::move(bytes), delay, false};
}
// The end of the peer's stream carries no buffer. TcpPoll tests the Fin flag before it looks at
// the bytes; UdpPoll does not read the flag and would hand this over as an empty datagram.
Delivery Fin(UINT64 delay) { return Delivery{nullptr, delay, true}; }

namespace {

// A delivery on its way to a client. Due is an absolute time on the machine's clock, worked out
// when the client transmits. Taken moves only for TCP, where one delivery can fill several
// receives; UDP hands over a datagram whole.
struct Queued {
  Delivery What;
  UINT64 Due = 0;
  size_t Taken = 0;  // bytes of What already received
};

// Declared early because the adapter's state owns lists of both, while their functions in turn
// need that state complete.
struct UdpInstance;
struct TcpInstance;

}  // namespace

// The state of one adapter: the scripted peers, the protocol tables installed on its handle, the
// children made through them and the current lease. The service functions below reach it through
// gAdapter.
class Adapter::Impl {
 public:
  Machine &machine;
  EFI_HANDLE handle = nullptr;
  UdpPeer udp;
  TcpPeer tcp;
  DhcpServer dhcp;
  EFI_SERVICE_BINDING_PROTOCOL udpBinding{};
  EFI_SERVICE_BINDING_PROTOCOL tcpBinding{};
  EFI_IP4_CONFIG2_PROTOCOL config2{};
  // The children are held by pointer because the address of each one's Protocol member is
  // registered in the protocol database and must not move while it is installed.
  std::list<std::unique_ptr<UdpInstance>> udpChildren;
  std::list<std::unique_ptr<TcpInstance>> tcpChildren;
  // Counts cancelled tokens, not calls: one cancel with a null token that ends both a transmit and
  // a receive adds 2.
  size_t cancels = 0;
  // Receive blocks handed out by UdpPoll whose recycle event has not been signalled yet.
  size_t unrecycled = 0;
  // IPv4 Config 2 state
  EFI_IP4_CONFIG2_POLICY policy = Ip4Config2PolicyStatic;
  EFI_IPv4_ADDRESS station = {};
  EFI_IPv4_ADDRESS mask = {};
  std::vector<EFI_IP4_ROUTE_TABLE> routes;
  std::vector<EFI_EVENT> interfaceNotify;
  std::vector<EFI_EVENT> policyNotify;
  // One timer serves both the notifications without an address and the lease itself; emptyLeft
  // tells LeaseArrives which of the two is due.
  EFI_EVENT leaseTimer = nullptr;
  int emptyLeft = 0;

  explicit Impl(Machine &m) : machine(m) {}
  EFI_BOOT_SERVICES *BS() { return machine.BootServices(); }
  UINT64 Now() { return machine.Now(); }
  void Signal(EFI_EVENT event) {
    if (event != nullptr) BS()->SignalEvent(event);
  }
};

namespace {

// The service functions get only a protocol pointer, or none they can use, so they find the
// adapter here. Constructing another adapter redirects every service function to the new one.
Adapter::Impl *gAdapter = nullptr;  // the adapter whose tables are live

// One UDP child. An empty Config means not configured. There is one slot for each direction, and a
// slot holds the client's own token by pointer, so the token must stay valid until its event is
// signalled.
struct UdpInstance {
  EFI_UDP4_PROTOCOL Protocol{};  // first: This points here
  EFI_HANDLE Handle = nullptr;
  std::optional<EFI_UDP4_CONFIG_DATA> Config;
  EFI_UDP4_COMPLETION_TOKEN *Transmit = nullptr;
  EFI_UDP4_COMPLETION_TOKEN *Receive = nullptr;
  std::deque<Queued> Incoming;
};

// Receive data handed to the client, freed when it signals the recycle event.
struct RxBlock {
  // Data's fragment points into Bytes, so Bytes must not change once the block is handed out. No
  // child owns the block: it outlives the child that received it and needs a live adapter when it
  // is recycled.
  EFI_UDP4_RECEIVE_DATA Data{};
  std::vector<UINT8> Bytes;
  EFI_EVENT Recycle = nullptr;
};

// One TCP child and its connection. Calls only park tokens in the slots; TcpPoll completes them,
// and TcpCancel can end a transmit or a receive early.
struct TcpInstance {
  EFI_TCP4_PROTOCOL Protocol{};
  EFI_HANDLE Handle = nullptr;
  std::optional<EFI_TCP4_CONFIG_DATA> Config;
  EFI_TCP4_CONNECTION_STATE State = Tcp4StateClosed;
  EFI_TCP4_CONNECTION_TOKEN *Connect = nullptr;
  UINT64 ConnectDue = 0;
  EFI_TCP4_IO_TOKEN *Transmit = nullptr;
  EFI_TCP4_IO_TOKEN *Receive = nullptr;
  EFI_TCP4_CLOSE_TOKEN *Close = nullptr;
  // Bytes sent that do not yet make up a whole request, gathered over several transmits.
  std::string Request;
  std::deque<Queued> Incoming;
  // Kept apart from State because queued data can still be read after the peer has closed; the end
  // of the stream is reported once Incoming is empty as well.
  bool PeerClosed = false;
  // Time of the last connect, transmit or receive, from which the peer's idle limit is measured.
  UINT64 LastActivity = 0;
  size_t RequestIndex = 0;
};

template <typename T>
T *Self(void *protocol) {
  // Valid only because Protocol is the first member of both instance types, so the two addresses
  // are equal. Putting a member before it would break every service function.
  return reinterpret_cast<T *>(protocol);
}

void Complete(EFI_STATUS &tokenStatus, EFI_EVENT event, EFI_STATUS status) {
  // The status goes in before the signal, as a notify function may run inside the signal and read
  // it. Callers empty the token's slot beforehand for the same reason: the notify function may
  // submit a token again.
  tokenStatus = status;
  gAdapter->Signal(event);
}

// --- UDP4 -------------------------------------------------------------------

void EFIAPI RecycleRx(EFI_EVENT event, void *context) {
  // Runs when the client signals RecycleSignal. It closes the event and frees the block, so the
  // client must not touch the receive data afterwards or signal that event again.
  auto *block = static_cast<RxBlock *>(context);
  --gAdapter->unrecycled;
  gAdapter->BS()->CloseEvent(event);
  delete block;
}

EFI_STATUS EFIAPI UdpGetModeData(EFI_UDP4_PROTOCOL *self, EFI_UDP4_CONFIG_DATA *config, EFI_IP4_MODE_DATA *,
                                 EFI_MANAGED_NETWORK_CONFIG_DATA *, EFI_SIMPLE_NETWORK_MODE *) {
  auto *udp = Self<UdpInstance>(self);
  if (!udp->Config) return EFI_NOT_STARTED;
  if (config != nullptr) *config = *udp->Config;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpConfigure(EFI_UDP4_PROTOCOL *self, EFI_UDP4_CONFIG_DATA *config) {
  auto *udp = Self<UdpInstance>(self);
  if (config == nullptr) {
    udp->Config.reset();
    return EFI_SUCCESS;
  }
  udp->Config = *config;
  // Port 0 asks for any port. The copy kept gets 49152, so UdpGetModeData and the recorded
  // configuration show a real port while the caller's structure still holds 0.
  if (udp->Config->StationPort == 0) udp->Config->StationPort = 49152;
  gAdapter->udp.Configurations.push_back(*udp->Config);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpGroups(EFI_UDP4_PROTOCOL *, BOOLEAN, EFI_IPv4_ADDRESS *) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI UdpRoutes(EFI_UDP4_PROTOCOL *self, BOOLEAN remove, EFI_IPv4_ADDRESS *subnet, EFI_IPv4_ADDRESS *mask,
                            EFI_IPv4_ADDRESS *gateway) {
  if (!Self<UdpInstance>(self)->Config) return EFI_NOT_STARTED;
  // Routes records additions only; a removal succeeds and leaves the record as it is.
  if (!remove) gAdapter->udp.Routes.push_back({*subnet, *mask, *gateway});
  return EFI_SUCCESS;
}

// Joins the fragments into one datagram, records it and queues the peer's answers at once. Only
// the token's completion waits for UdpPoll, so cancelling the token takes back neither the record
// nor the answers.
EFI_STATUS EFIAPI UdpTransmit(EFI_UDP4_PROTOCOL *self, EFI_UDP4_COMPLETION_TOKEN *token) {
  auto *udp = Self<UdpInstance>(self);
  if (!udp->Config) return EFI_NOT_STARTED;
  if (token == nullptr || token->Event == nullptr || token->Packet.TxData == nullptr) return EFI_INVALID_PARAMETER;
  if (udp->Transmit != nullptr) return EFI_ACCESS_DENIED;
  const EFI_UDP4_TRANSMIT_DATA &tx = *token->Packet.TxData;
  std::vector<UINT8> sent;
  for (UINT32 i = 0; i < tx.FragmentCount; ++i) {
    auto *bytes = static_cast<const UINT8 *>(tx.FragmentTable[i].FragmentBuffer);
    sent.insert(sent.end(), bytes, bytes + tx.FragmentTable[i].FragmentLength);
  }
  // The fragments must add up to DataLength: two of 4 and 8 bytes need 12. The test comes before
  // anything is recorded, so a refused datagram leaves no trace.
  if (sent.size() != tx.DataLength) return EFI_INVALID_PARAMETER;
  gAdapter->udp.Sent.push_back(sent);
  if (gAdapter->udp.Answer)
    for (Delivery &d : gAdapter->udp.Answer(sent)) {
      // Every delay counts from this transmit, not from the answer before it: at time 1000, delays
      // of 500 and 700 fall due at 1500 and 1700.
      const UINT64 due = gAdapter->Now() + d.Delay;
      udp->Incoming.push_back({std::move(d), due});
    }
  udp->Transmit = token;  // completes at the next poll
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpReceive(EFI_UDP4_PROTOCOL *self, EFI_UDP4_COMPLETION_TOKEN *token) {
  auto *udp = Self<UdpInstance>(self);
  if (!udp->Config) return EFI_NOT_STARTED;
  if (token == nullptr || token->Event == nullptr) return EFI_INVALID_PARAMETER;
  if (udp->Receive != nullptr) return EFI_ACCESS_DENIED;
  // Even a datagram that is already due waits for the next UdpPoll; nothing completes inside this
  // call.
  udp->Receive = token;
  return EFI_SUCCESS;
}

// Ends the given token, or with a null token whatever is pending in both directions. EFI_NOT_FOUND
// means nothing matched, for instance because a poll completed the token first.
EFI_STATUS EFIAPI UdpCancel(EFI_UDP4_PROTOCOL *self, EFI_UDP4_COMPLETION_TOKEN *token) {
  auto *udp = Self<UdpInstance>(self);
  bool found = false;
  for (EFI_UDP4_COMPLETION_TOKEN **slot : {&udp->Transmit, &udp->Receive}) {
    if (*slot != nullptr && (token == nullptr || *slot == token)) {
      EFI_UDP4_COMPLETION_TOKEN *t = *slot;
      *slot = nullptr;
      ++gAdapter->cancels;
      Complete(t->Status, t->Event, EFI_ABORTED);
      found = true;
    }
  }
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// Completes at most one transmit and one receive. Only the front of the queue is looked at, so a
// later answer with a shorter delay waits behind the one before it.
EFI_STATUS EFIAPI UdpPoll(EFI_UDP4_PROTOCOL *self) {
  auto *udp = Self<UdpInstance>(self);
  // Polling costs virtual time, so a client that polls in a loop reaches its timeouts and the
  // peer's delays. Timers can fire in here, before the slots are examined.
  gAdapter->machine.AdvanceTime(kPollCost);
  if (udp->Transmit != nullptr) {
    EFI_UDP4_COMPLETION_TOKEN *t = std::exchange(udp->Transmit, nullptr);
    Complete(t->Status, t->Event, EFI_SUCCESS);
  }
  if (udp->Receive != nullptr && !udp->Incoming.empty() && udp->Incoming.front().Due <= gAdapter->Now()) {
    Queued next = std::move(udp->Incoming.front());
    udp->Incoming.pop_front();
    // From here the block belongs to its recycle event; RecycleRx is what frees it.
    auto *block = new RxBlock;
    if (next.What.Bytes) block->Bytes = *next.What.Bytes;
    gAdapter->BS()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RecycleRx, block, &block->Recycle);
    block->Data.RecycleSignal = block->Recycle;
    // The sender shown is the configured remote end, since a scripted delivery carries no address
    // of its own.
    block->Data.UdpSession.SourceAddress = udp->Config->RemoteAddress;
    block->Data.UdpSession.SourcePort = udp->Config->RemotePort;
    block->Data.DataLength = static_cast<UINT32>(block->Bytes.size());
    block->Data.FragmentCount = 1;
    block->Data.FragmentTable[0].FragmentLength = static_cast<UINT32>(block->Bytes.size());
    block->Data.FragmentTable[0].FragmentBuffer = block->Bytes.data();
    // Counted before the token completes, because the client's notify function may recycle the
    // block straight away and lower the count again.
    ++gAdapter->unrecycled;
    EFI_UDP4_COMPLETION_TOKEN *t = std::exchange(udp->Receive, nullptr);
    t->Packet.RxData = &block->Data;
    Complete(t->Status, t->Event, EFI_SUCCESS);
  }
  return EFI_SUCCESS;
}

// --- TCP4 -------------------------------------------------------------------

EFI_STATUS EFIAPI TcpGetModeData(EFI_TCP4_PROTOCOL *self, EFI_TCP4_CONNECTION_STATE *state,
                                 EFI_TCP4_CONFIG_DATA *config, EFI_IP4_MODE_DATA *, EFI_MANAGED_NETWORK_CONFIG_DATA *,
                                 EFI_SIMPLE_NETWORK_MODE *) {
  auto *tcp = Self<TcpInstance>(self);
  // The state is written even when the instance has no configuration and the call answers
  // EFI_NOT_STARTED.
  if (state != nullptr) *state = tcp->State;
  if (config != nullptr && tcp->Config) *config = *tcp->Config;
  return tcp->Config ? EFI_SUCCESS : EFI_NOT_STARTED;
}

EFI_STATUS EFIAPI TcpConfigure(EFI_TCP4_PROTOCOL *self, EFI_TCP4_CONFIG_DATA *config) {
  auto *tcp = Self<TcpInstance>(self);
  if (config == nullptr) {
    tcp->Config.reset();
    tcp->State = Tcp4StateClosed;
    return EFI_SUCCESS;
  }
  // Unlike UDP, a configured instance must be reset with a null configuration before it takes
  // another.
  if (tcp->Config) return EFI_ACCESS_DENIED;
  tcp->Config = *config;
  tcp->Config->ControlOption = nullptr;  // lives only during the call
  gAdapter->tcp.Configurations.push_back(*tcp->Config);
  // Read through the caller's pointer, as the stored copy has just lost its own. Only calls that
  // carry options add an entry, so positions in Options need not match those in Configurations.
  if (config->ControlOption != nullptr) gAdapter->tcp.Options.push_back(*config->ControlOption);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpRoutes(EFI_TCP4_PROTOCOL *self, BOOLEAN, EFI_IPv4_ADDRESS *, EFI_IPv4_ADDRESS *,
                            EFI_IPv4_ADDRESS *) {
  return Self<TcpInstance>(self)->Config ? EFI_SUCCESS : EFI_NOT_STARTED;
}

EFI_STATUS EFIAPI TcpConnect(EFI_TCP4_PROTOCOL *self, EFI_TCP4_CONNECTION_TOKEN *token) {
  auto *tcp = Self<TcpInstance>(self);
  if (!tcp->Config) return EFI_NOT_STARTED;
  if (token == nullptr || token->CompletionToken.Event == nullptr) return EFI_INVALID_PARAMETER;
  if (tcp->State != Tcp4StateClosed) return EFI_ACCESS_DENIED;
  tcp->State = Tcp4StateSynSent;
  tcp->Connect = token;
  // Sets only the earliest time of the outcome. TcpPoll decides it from ConnectStatus as it stands
  // at that moment, so a test may change the status after this call.
  tcp->ConnectDue = gAdapter->Now() + gAdapter->tcp.ConnectDelay;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpAccept(EFI_TCP4_PROTOCOL *, EFI_TCP4_LISTEN_TOKEN *) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI TcpTransmit(EFI_TCP4_PROTOCOL *self, EFI_TCP4_IO_TOKEN *token) {
  auto *tcp = Self<TcpInstance>(self);
  if (!tcp->Config) return EFI_NOT_STARTED;
  if (token == nullptr || token->CompletionToken.Event == nullptr || token->Packet.TxData == nullptr)
    return EFI_INVALID_PARAMETER;
  // Sending stays allowed in CloseWait, where the peer has closed its side only.
  if (tcp->State != Tcp4StateEstablished && tcp->State != Tcp4StateCloseWait) return EFI_NOT_STARTED;
  if (tcp->Transmit != nullptr) return EFI_ACCESS_DENIED;
  const EFI_TCP4_TRANSMIT_DATA &tx = *token->Packet.TxData;
  std::string sent;
  for (UINT32 i = 0; i < tx.FragmentCount; ++i)
    sent.append(static_cast<const char *>(tx.FragmentTable[i].FragmentBuffer), tx.FragmentTable[i].FragmentLength);
  if (sent.size() != tx.DataLength) return EFI_INVALID_PARAMETER;
  tcp->Request += sent;
  tcp->LastActivity = gAdapter->Now();
  // A request ends at its blank line, which may arrive split over transmits. With "AB\r\n\r\nC"
  // gathered, end is 2, the first 6 bytes become the request and "C" stays for the next search.
  const size_t end = tcp->Request.find("\r\n\r\n");
  if (end != std::string::npos) {
    std::string request = tcp->Request.substr(0, end + 4);
    tcp->Request.erase(0, end + 4);
    gAdapter->tcp.Requests.push_back(request);
    // Once the peer has closed, a request is still recorded but gets no answer.
    if (!tcp->PeerClosed && gAdapter->tcp.Answer)
      for (Delivery &d : gAdapter->tcp.Answer(request)) {
        const UINT64 due = gAdapter->Now() + d.Delay;
        tcp->Incoming.push_back({std::move(d), due});
      }
  }
  tcp->Transmit = token;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpReceive(EFI_TCP4_PROTOCOL *self, EFI_TCP4_IO_TOKEN *token) {
  auto *tcp = Self<TcpInstance>(self);
  if (!tcp->Config) return EFI_NOT_STARTED;
  if (token == nullptr || token->CompletionToken.Event == nullptr || token->Packet.RxData == nullptr)
    return EFI_INVALID_PARAMETER;
  // Tested before the state, so that a closed stream with nothing left to read reports its end at
  // once. While deliveries remain queued, the receive is parked as usual.
  if (tcp->PeerClosed && tcp->Incoming.empty()) return EFI_CONNECTION_FIN;
  if (tcp->State != Tcp4StateEstablished && tcp->State != Tcp4StateCloseWait) return EFI_NOT_STARTED;
  if (tcp->Receive != nullptr) return EFI_ACCESS_DENIED;
  tcp->Receive = token;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpClose(EFI_TCP4_PROTOCOL *self, EFI_TCP4_CLOSE_TOKEN *token) {
  auto *tcp = Self<TcpInstance>(self);
  if (!tcp->Config) return EFI_NOT_STARTED;
  if (token == nullptr || token->CompletionToken.Event == nullptr) return EFI_INVALID_PARAMETER;
  tcp->Close = token;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpCancel(EFI_TCP4_PROTOCOL *self, EFI_TCP4_COMPLETION_TOKEN *token) {
  auto *tcp = Self<TcpInstance>(self);
  bool found = false;
  for (EFI_TCP4_IO_TOKEN **slot : {&tcp->Transmit, &tcp->Receive}) {
    // The caller passes the completion token inside the I/O token, so that member's address is
    // compared, not the address of the I/O token.
    if (*slot != nullptr && (token == nullptr || &(*slot)->CompletionToken == token)) {
      EFI_TCP4_IO_TOKEN *t = std::exchange(*slot, nullptr);
      ++gAdapter->cancels;
      Complete(t->CompletionToken.Status, t->CompletionToken.Event, EFI_ABORTED);
      found = true;
    }
  }
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// Notes the end of the peer's stream. Only an established connection moves to CloseWait; in
// another state the flag alone changes.
void TcpPeerCloses(TcpInstance *tcp) {
  tcp->PeerClosed = true;
  if (tcp->State == Tcp4StateEstablished) tcp->State = Tcp4StateCloseWait;
}

// Moves the connection on by one step: connect, transmit, idle close, receive, then close. The
// order matters: an idle close ends a waiting receive in the same poll, and data already due is
// delivered before a close completes.
EFI_STATUS EFIAPI TcpPoll(EFI_TCP4_PROTOCOL *self) {
  auto *tcp = Self<TcpInstance>(self);
  gAdapter->machine.AdvanceTime(kPollCost);
  const UINT64 now = gAdapter->Now();
  TcpPeer &peer = gAdapter->tcp;
  // An empty ConnectStatus is a peer that never answers: the token stays pending and the state
  // stays SynSent.
  if (tcp->Connect != nullptr && peer.ConnectStatus && now >= tcp->ConnectDue) {
    EFI_TCP4_CONNECTION_TOKEN *t = std::exchange(tcp->Connect, nullptr);
    // State is settled before the token completes, so a notify function can already transmit or
    // receive on the new connection.
    tcp->State = *peer.ConnectStatus == EFI_SUCCESS ? Tcp4StateEstablished : Tcp4StateClosed;
    if (tcp->State == Tcp4StateEstablished) {
      ++peer.Connections;
      tcp->LastActivity = now;
    }
    Complete(t->CompletionToken.Status, t->CompletionToken.Event, *peer.ConnectStatus);
  }
  if (tcp->Transmit != nullptr) {
    EFI_TCP4_IO_TOKEN *t = std::exchange(tcp->Transmit, nullptr);
    Complete(t->CompletionToken.Status, t->CompletionToken.Event, EFI_SUCCESS);
  }
  // An IdleClose of 0 turns this off. Queued deliveries hold it back, so a slow answer is not cut
  // off. With a limit of 1000 and the last activity at 4000, the peer closes at the first poll at
  // or after 5000.
  if (peer.IdleClose != 0 && tcp->State == Tcp4StateEstablished && tcp->Incoming.empty() &&
      now - tcp->LastActivity >= peer.IdleClose)
    TcpPeerCloses(tcp);
  if (tcp->Receive != nullptr && !tcp->Incoming.empty() && tcp->Incoming.front().Due <= now) {
    Queued &next = tcp->Incoming.front();
    EFI_TCP4_IO_TOKEN *t = std::exchange(tcp->Receive, nullptr);
    tcp->LastActivity = now;
    if (next.What.Fin) {
      tcp->Incoming.pop_front();
      TcpPeerCloses(tcp);
      Complete(t->CompletionToken.Status, t->CompletionToken.Event, EFI_CONNECTION_FIN);
    } else {
      EFI_TCP4_RECEIVE_DATA &rx = *t->Packet.RxData;
      const size_t room = rx.FragmentTable[0].FragmentLength;
      // Stands in for a delivery without a buffer, which then completes the receive with a
      // DataLength of 0.
      static const std::vector<UINT8> kNone;
      const std::vector<UINT8> &bytes = next.What.Bytes ? *next.What.Bytes : kNone;
      // A delivery larger than the client's buffer is spread over several receives: 10 bytes into
      // room for 4 arrive as 4, 4 and 2, with Taken at 4, 8 and 10, and only then leave the queue.
      const size_t length = std::min(room, bytes.size() - next.Taken);
      std::memcpy(rx.FragmentTable[0].FragmentBuffer, bytes.data() + next.Taken, length);
      rx.DataLength = static_cast<UINT32>(length);
      // Overwrites the buffer size the client gave, so the client must set it again before it
      // reuses the token. Only the first fragment is ever filled.
      rx.FragmentTable[0].FragmentLength = static_cast<UINT32>(length);
      next.Taken += length;
      if (next.Taken == bytes.size()) tcp->Incoming.pop_front();
      Complete(t->CompletionToken.Status, t->CompletionToken.Event, EFI_SUCCESS);
    }
  } else if (tcp->Receive != nullptr && tcp->PeerClosed && tcp->Incoming.empty()) {
    // Reached when the idle limit closed the connection while a receive was waiting: no Fin
    // delivery is queued to end it, so it ends here.
    EFI_TCP4_IO_TOKEN *t = std::exchange(tcp->Receive, nullptr);
    Complete(t->CompletionToken.Status, t->CompletionToken.Event, EFI_CONNECTION_FIN);
  }
  if (tcp->Close != nullptr) {
    EFI_TCP4_CLOSE_TOKEN *t = std::exchange(tcp->Close, nullptr);
    tcp->State = Tcp4StateClosed;
    Complete(t->CompletionToken.Status, t->CompletionToken.Event, EFI_SUCCESS);
  }
  return EFI_SUCCESS;
}

// --- Service bindings -------------------------------------------------------

EFI_STATUS EFIAPI UdpCreateChild(EFI_SERVICE_BINDING_PROTOCOL *, EFI_HANDLE *child) {
  if (child == nullptr) return EFI_INVALID_PARAMETER;
  auto udp = std::make_unique<UdpInstance>();
  // The functions are listed in the order of the protocol's members.
  udp->Protocol = {UdpGetModeData, UdpConfigure, UdpGroups, UdpRoutes, UdpTransmit, UdpReceive, UdpCancel, UdpPoll};
  // The instance's handle is still null, so the install creates a new one; a value the caller left
  // in *child is not used. On failure the instance is freed and *child stays untouched.
  EFI_STATUS status = gAdapter->BS()->InstallProtocolInterface(&udp->Handle, &gEfiUdp4ProtocolGuid,
                                                               EFI_NATIVE_INTERFACE, &udp->Protocol);
  if (EFI_ERROR(status)) return status;
  *child = udp->Handle;
  gAdapter->udpChildren.push_back(std::move(udp));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UdpDestroyChild(EFI_SERVICE_BINDING_PROTOCOL *, EFI_HANDLE child) {
  for (auto it = gAdapter->udpChildren.begin(); it != gAdapter->udpChildren.end(); ++it) {
    if ((*it)->Handle != child) continue;
    // Pending tokens end first, with EFI_ABORTED, while the instance still exists. They count in
    // Cancels().
    UdpCancel(&(*it)->Protocol, nullptr);
    const EFI_STATUS status =
        gAdapter->BS()->UninstallProtocolInterface(child, &gEfiUdp4ProtocolGuid, &(*it)->Protocol);
    // A failed uninstall keeps the child alive and in the list, since the database may still point
    // at it; its tokens are cancelled all the same.
    if (EFI_ERROR(status)) return status;
    gAdapter->udpChildren.erase(it);
    return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}

EFI_STATUS EFIAPI TcpCreateChild(EFI_SERVICE_BINDING_PROTOCOL *, EFI_HANDLE *child) {
  if (child == nullptr) return EFI_INVALID_PARAMETER;
  auto tcp = std::make_unique<TcpInstance>();
  tcp->Protocol = {TcpGetModeData, TcpConfigure, TcpRoutes, TcpConnect, TcpAccept,
                   TcpTransmit,    TcpReceive,   TcpClose,  TcpCancel,  TcpPoll};
  EFI_STATUS status = gAdapter->BS()->InstallProtocolInterface(&tcp->Handle, &gEfiTcp4ProtocolGuid,
                                                               EFI_NATIVE_INTERFACE, &tcp->Protocol);
  if (EFI_ERROR(status)) return status;
  *child = tcp->Handle;
  gAdapter->tcpChildren.push_back(std::move(tcp));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TcpDestroyChild(EFI_SERVICE_BINDING_PROTOCOL *, EFI_HANDLE child) {
  for (auto it = gAdapter->tcpChildren.begin(); it != gAdapter->tcpChildren.end(); ++it) {
    if ((*it)->Handle != child) continue;
    TcpCancel(&(*it)->Protocol, nullptr);
    const EFI_STATUS status =
        gAdapter->BS()->UninstallProtocolInterface(child, &gEfiTcp4ProtocolGuid, &(*it)->Protocol);
    if (EFI_ERROR(status)) return status;
    gAdapter->tcpChildren.erase(it);
    return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}

// --- IPv4 Config 2 ----------------------------------------------------------

void NotifyAll(const std::vector<EFI_EVENT> &events) {
  for (EFI_EVENT e : events) gAdapter->Signal(e);
}

// Called by the timer and directly by ConfigGetData. With EmptyNotifications at 2, the runs at 100
// ms and 200 ms signal without an address, and the one at 300 ms brings the lease.
void EFIAPI LeaseArrives(EFI_EVENT, void *) {
  Adapter::Impl &a = *gAdapter;
  if (a.emptyLeft > 0) {
    --a.emptyLeft;
    NotifyAll(a.interfaceNotify);
    a.BS()->SetTimer(a.leaseTimer, TimerRelative, 100 * kMillisecond);
    return;
  }
  // Needed for the direct call, where the timer may still be armed and would bring the lease a
  // second time.
  a.BS()->SetTimer(a.leaseTimer, TimerCancel, 0);
  a.station = a.dhcp.Address;
  a.mask = a.dhcp.Mask;
  a.routes = a.dhcp.Routes;
  // With NotifyLease off the lease arrives silently, and a client finds it only by reading the
  // interface data again.
  if (a.dhcp.NotifyLease) NotifyAll(a.interfaceNotify);
}

EFI_STATUS EFIAPI ConfigSetData(EFI_IP4_CONFIG2_PROTOCOL *, EFI_IP4_CONFIG2_DATA_TYPE type, UINTN size, void *data) {
  Adapter::Impl &a = *gAdapter;
  if (type != Ip4Config2DataTypePolicy) return EFI_UNSUPPORTED;
  if (size != sizeof(EFI_IP4_CONFIG2_POLICY) || data == nullptr) return EFI_BAD_BUFFER_SIZE;
  a.policy = *static_cast<EFI_IP4_CONFIG2_POLICY *>(data);
  a.dhcp.Policies.push_back(a.policy);
  // The old lease and its timer go before anyone is told, so a notify function that reads the data
  // sees the new policy and no stale address. Setting the same policy again starts over too.
  a.BS()->SetTimer(a.leaseTimer, TimerCancel, 0);
  a.station = {};
  a.mask = {};
  a.routes.clear();
  NotifyAll(a.policyNotify);
  // An empty LeaseDelay is a network without a DHCP server: the policy is accepted and no address
  // follows.
  if (a.policy == Ip4Config2PolicyDhcp && a.dhcp.LeaseDelay) {
    a.emptyLeft = a.dhcp.EmptyNotifications;
    // When empty notifications come first, they set the pace and the value of LeaseDelay is not
    // used.
    a.BS()->SetTimer(a.leaseTimer, TimerRelative, a.emptyLeft > 0 ? 100 * kMillisecond : *a.dhcp.LeaseDelay);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ConfigGetData(EFI_IP4_CONFIG2_PROTOCOL *, EFI_IP4_CONFIG2_DATA_TYPE type, UINTN *size, void *data) {
  Adapter::Impl &a = *gAdapter;
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  if (type == Ip4Config2DataTypePolicy) {
    if (*size < sizeof(a.policy)) {
      *size = sizeof(a.policy);
      return EFI_BUFFER_TOO_SMALL;
    }
    std::memcpy(data, &a.policy, sizeof(a.policy));
    return EFI_SUCCESS;
  }
  if (type != Ip4Config2DataTypeInterfaceInfo) return EFI_UNSUPPORTED;
  // The routes follow the structure in the same buffer, so the size a client needs grows when the
  // lease arrives.
  const UINTN needed = sizeof(EFI_IP4_CONFIG2_INTERFACE_INFO) + a.routes.size() * sizeof(EFI_IP4_ROUTE_TABLE);
  if (*size < needed || data == nullptr) {
    *size = needed;
    // Lets the lease arrive between the sizing call and the read. The size just returned covers no
    // routes, so with a lease of 2 routes the next call is too small again and asks for two
    // entries more. Once there are routes, this does not repeat.
    if (a.dhcp.LeaseBetweenReads && a.policy == Ip4Config2PolicyDhcp && a.dhcp.LeaseDelay && a.routes.empty())
      LeaseArrives(nullptr, nullptr);
    return EFI_BUFFER_TOO_SMALL;
  }
  auto *info = static_cast<EFI_IP4_CONFIG2_INTERFACE_INFO *>(data);
  *info = {};
  const char16_t name[] = u"eth0";
  std::memcpy(info->Name, name, sizeof name);
  info->HwAddressSize = 6;
  info->StationAddress = a.station;
  info->SubnetMask = a.mask;
  info->RouteTableSize = static_cast<UINT32>(a.routes.size());
  // Points into the caller's own buffer, just past the structure, so it is valid for as long as
  // that buffer is.
  info->RouteTable = reinterpret_cast<EFI_IP4_ROUTE_TABLE *>(info + 1);
  if (!a.routes.empty()) std::memcpy(info->RouteTable, a.routes.data(), a.routes.size() * sizeof(EFI_IP4_ROUTE_TABLE));
  *size = needed;
  return EFI_SUCCESS;
}

std::vector<EFI_EVENT> *NotifyList(EFI_IP4_CONFIG2_DATA_TYPE type) {
  if (type == Ip4Config2DataTypeInterfaceInfo) return &gAdapter->interfaceNotify;
  if (type == Ip4Config2DataTypePolicy) return &gAdapter->policyNotify;
  return nullptr;
}

EFI_STATUS EFIAPI ConfigRegister(EFI_IP4_CONFIG2_PROTOCOL *, EFI_IP4_CONFIG2_DATA_TYPE type, EFI_EVENT event) {
  std::vector<EFI_EVENT> *list = NotifyList(type);
  if (list == nullptr || event == nullptr) return EFI_INVALID_PARAMETER;
  // Duplicates are kept: an event registered twice is signalled twice, and ConfigUnregister
  // removes one entry at a time.
  list->push_back(event);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ConfigUnregister(EFI_IP4_CONFIG2_PROTOCOL *, EFI_IP4_CONFIG2_DATA_TYPE type, EFI_EVENT event) {
  std::vector<EFI_EVENT> *list = NotifyList(type);
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  for (auto it = list->begin(); it != list->end(); ++it)
    if (*it == event) {
      list->erase(it);
      return EFI_SUCCESS;
    }
  return EFI_NOT_FOUND;
}

}  // namespace

Adapter::Adapter(Machine &machine, bool withConfig2) : impl_(std::make_unique<Impl>(machine)) {
  // Set before any protocol is installed, because an install can run notify functions that call
  // straight into these services.
  gAdapter = impl_.get();
  Impl &a = *impl_;
  a.udpBinding = {UdpCreateChild, UdpDestroyChild};
  a.tcpBinding = {TcpCreateChild, TcpDestroyChild};
  a.config2 = {ConfigSetData, ConfigGetData, ConfigRegister, ConfigUnregister};
  // The null handle makes this install create the adapter's handle; the following installs add
  // their protocols to the same one.
  a.BS()->InstallProtocolInterface(&a.handle, &gEfiUdp4ServiceBindingProtocolGuid, EFI_NATIVE_INTERFACE, &a.udpBinding);
  a.BS()->InstallProtocolInterface(&a.handle, &gEfiTcp4ServiceBindingProtocolGuid, EFI_NATIVE_INTERFACE, &a.tcpBinding);
  if (withConfig2)
    a.BS()->InstallProtocolInterface(&a.handle, &gEfiIp4Config2ProtocolGuid, EFI_NATIVE_INTERFACE, &a.config2);
  // Created unarmed; ConfigSetData starts it when the policy becomes DHCP.
  a.BS()->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, LeaseArrives, nullptr, &a.leaseTimer);
}

Adapter::~Adapter() {
  // Cleared only when it is still this adapter, so destroying an older one does not cut off its
  // successor.
  if (gAdapter == impl_.get()) gAdapter = nullptr;
}

EFI_HANDLE Adapter::Handle() const { return impl_->handle; }
UdpPeer &Adapter::Udp() { return impl_->udp; }
TcpPeer &Adapter::Tcp() { return impl_->tcp; }
DhcpServer &Adapter::Dhcp() { return impl_->dhcp; }
size_t Adapter::LiveChildren() const { return impl_->udpChildren.size() + impl_->tcpChildren.size(); }
// Counts waiting receives only, at most one per child; pending transmits, connects and closes are
// left out.
size_t Adapter::PendingTokens() const {
  size_t pending = 0;
  for (auto &u : impl_->udpChildren) pending += u->Receive != nullptr;
  for (auto &t : impl_->tcpChildren) pending += t->Receive != nullptr;
  return pending;
}
size_t Adapter::UnrecycledReceives() const { return impl_->unrecycled; }
size_t Adapter::Cancels() const { return impl_->cancels; }

}  // namespace sim::net
