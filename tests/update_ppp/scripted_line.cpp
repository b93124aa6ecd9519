#include "tests/update_ppp/scripted_line.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace line {

struct ScriptedLine::Mnp {
  EFI_MANAGED_NETWORK_PROTOCOL Protocol;
  ScriptedLine *Line;
};

namespace {

constexpr UINT64 kPollPeriod = 10'000;  // 1 ms
constexpr UINT32 kEthernetHeader = 14;

struct Binding {
  EFI_SERVICE_BINDING_PROTOCOL Protocol;
  ScriptedLine *Line;
  const EFI_GUID *Child;
};

struct Received {
  EFI_MANAGED_NETWORK_RECEIVE_DATA Data{};
  Bytes Frame;
};

EFI_BOOT_SERVICES *BS() { return sim::Machine::Current()->BootServices(); }

void EFIAPI Recycle(EFI_EVENT event, void *context) {
  delete static_cast<Received *>(context);
  BS()->CloseEvent(event);
}

ScriptedLine *LineOf(EFI_MANAGED_NETWORK_PROTOCOL *This) { return reinterpret_cast<ScriptedLine::Mnp *>(This)->Line; }

UINT8 gIp4Instance = 0;

}  // namespace

struct LineAccess {
  static EFI_STATUS EFIAPI GetModeData(EFI_MANAGED_NETWORK_PROTOCOL *, EFI_MANAGED_NETWORK_CONFIG_DATA *,
                                       EFI_SIMPLE_NETWORK_MODE *mode) {
    if (mode != nullptr) {
      *mode = {};
      mode->HwAddressSize = 6;
      mode->MediaHeaderSize = kEthernetHeader;
      mode->MaxPacketSize = 1500;
      std::memcpy(mode->CurrentAddress.Addr, ScriptedLine::kClientMac, 6);
      std::memset(mode->BroadcastAddress.Addr, 0xFF, 6);
      mode->MediaPresent = TRUE;
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Configure(EFI_MANAGED_NETWORK_PROTOCOL *This, EFI_MANAGED_NETWORK_CONFIG_DATA *data) {
    LineOf(This)->filter_ = data == nullptr ? 0 : data->ProtocolTypeFilter;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Transmit(EFI_MANAGED_NETWORK_PROTOCOL *This, EFI_MANAGED_NETWORK_COMPLETION_TOKEN *token) {
    ScriptedLine *line = LineOf(This);
    const EFI_MANAGED_NETWORK_TRANSMIT_DATA *data = token->Packet.TxData;
    if (data->FragmentCount != 1 || data->HeaderLength != kEthernetHeader ||
        data->DataLength + data->HeaderLength != data->FragmentTable[0].FragmentLength)
      return EFI_INVALID_PARAMETER;
    const auto *bytes = static_cast<const UINT8 *>(data->FragmentTable[0].FragmentBuffer);
    Bytes frame(bytes, bytes + data->FragmentTable[0].FragmentLength);
    line->wire_.push_back({true, line->machine_.Now(), frame});
    line->transmitted_.push_back(token);
    if (line->Peer) line->Peer(frame);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Receive(EFI_MANAGED_NETWORK_PROTOCOL *This, EFI_MANAGED_NETWORK_COMPLETION_TOKEN *token) {
    ScriptedLine *line = LineOf(This);
    if (line->armed_ != nullptr) return EFI_ACCESS_DENIED;
    line->armed_ = token;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Cancel(EFI_MANAGED_NETWORK_PROTOCOL *This, EFI_MANAGED_NETWORK_COMPLETION_TOKEN *token) {
    ScriptedLine *line = LineOf(This);
    if (token == nullptr || token != line->armed_) return EFI_NOT_FOUND;
    line->armed_ = nullptr;
    token->Status = EFI_ABORTED;
    BS()->SignalEvent(token->Event);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Poll(EFI_MANAGED_NETWORK_PROTOCOL *) { return EFI_SUCCESS; }

  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL *This, EFI_HANDLE *child) {
    auto *binding = reinterpret_cast<Binding *>(This);
    void *instance = &gIp4Instance;
    if (*binding->Child == gEfiManagedNetworkProtocolGuid) instance = binding->Line->mnp_;
    *child = nullptr;
    return BS()->InstallProtocolInterface(child, binding->Child, EFI_NATIVE_INTERFACE, instance);
  }
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL *, EFI_HANDLE) { return EFI_SUCCESS; }
};

namespace {
Binding gMnpBinding{{LineAccess::CreateChild, LineAccess::DestroyChild}, nullptr, &gEfiManagedNetworkProtocolGuid};
Binding gIp4Binding{{LineAccess::CreateChild, LineAccess::DestroyChild}, nullptr, &gEfiIp4ProtocolGuid};
}  // namespace

ScriptedLine::ScriptedLine(sim::Machine &machine) : machine_(machine) {
  mnp_ = new Mnp{{LineAccess::GetModeData, LineAccess::Configure, nullptr, nullptr, LineAccess::Transmit,
                  LineAccess::Receive, LineAccess::Cancel, LineAccess::Poll},
                 this};
  gMnpBinding.Line = this;
  gIp4Binding.Line = this;
  EFI_BOOT_SERVICES *bs = machine.BootServices();
  bs->InstallProtocolInterface(&adapter_, &gEfiManagedNetworkServiceBindingProtocolGuid, EFI_NATIVE_INTERFACE,
                               &gMnpBinding);
  bs->InstallProtocolInterface(&adapter_, &gEfiIp4ServiceBindingProtocolGuid, EFI_NATIVE_INTERFACE, &gIp4Binding);
  bs->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_NOTIFY, PollNotify, this, &poll_);
  bs->SetTimer(poll_, TimerPeriodic, kPollPeriod);
}

ScriptedLine::~ScriptedLine() {
  machine_.BootServices()->CloseEvent(poll_);
  delete mnp_;
}

void ScriptedLine::Send(Bytes frame, UINT64 delay) { toClient_.push_back({machine_.Now() + delay, std::move(frame)}); }

std::vector<Bytes> ScriptedLine::SentByClient() const {
  std::vector<Bytes> sent;
  for (const WireFrame &frame : wire_)
    if (frame.FromClient) sent.push_back(frame.Data);
  return sent;
}

void EFIAPI ScriptedLine::PollNotify(EFI_EVENT, void *context) { static_cast<ScriptedLine *>(context)->Poll(); }

void ScriptedLine::Poll() {
  EFI_BOOT_SERVICES *bs = machine_.BootServices();
  for (EFI_MANAGED_NETWORK_COMPLETION_TOKEN *token : std::exchange(transmitted_, {})) {
    token->Status = EFI_SUCCESS;
    bs->SignalEvent(token->Event);
  }
  while (!toClient_.empty() && toClient_.front().Due <= machine_.Now()) {
    const UINT16 type = static_cast<UINT16>(toClient_.front().Data[12] << 8 | toClient_.front().Data[13]);
    if (type != filter_) {  // the adapter's filter drops it
      wire_.push_back({false, machine_.Now(), toClient_.front().Data});
      toClient_.pop_front();
      continue;
    }
    if (armed_ == nullptr) return;
    auto *received = new Received;
    received->Frame = std::move(toClient_.front().Data);
    toClient_.pop_front();
    wire_.push_back({false, machine_.Now(), received->Frame});
    EFI_MANAGED_NETWORK_RECEIVE_DATA &data = received->Data;
    bs->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, Recycle, received, &data.RecycleEvent);
    data.PacketLength = static_cast<UINT32>(received->Frame.size());
    data.HeaderLength = kEthernetHeader;
    data.AddressLength = 6;
    data.DataLength = data.PacketLength - kEthernetHeader;
    data.ProtocolType = type;
    data.DestinationAddress = received->Frame.data();
    data.SourceAddress = received->Frame.data() + 6;
    data.MediaHeader = received->Frame.data();
    data.PacketData = received->Frame.data() + kEthernetHeader;
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN *token = std::exchange(armed_, nullptr);
    token->Packet.RxData = &data;
    token->Status = EFI_SUCCESS;
    bs->SignalEvent(token->Event);
    return;  // one frame per poll: the client re-arms in its notify
  }
}

void ScriptedLine::WritePcap(const std::string &path) const {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  const UINT32 header[] = {0xA1B2C3D4, 0x00040002, 0, 0, 65535, 1};  // version 2.4, Ethernet
  std::fwrite(header, 1, 24, file);
  for (const WireFrame &frame : wire_) {
    const UINT64 micro = frame.Time / 10;
    const UINT32 record[] = {static_cast<UINT32>(micro / 1'000'000), static_cast<UINT32>(micro % 1'000'000),
                             static_cast<UINT32>(frame.Data.size()), static_cast<UINT32>(frame.Data.size())};
    std::fwrite(record, 1, sizeof record, file);
    std::fwrite(frame.Data.data(), 1, frame.Data.size(), file);
  }
  std::fclose(file);
}

}  // namespace line
