/*
 * Feeds a driver hand-made Ethernet frames and records what it sends, with no device behind it.
 * The constructor publishes a protocol whose three static entry points find their object again
 * through the protocol pointer. A sent frame is copied to the wire record at once, and its buffer
 * pointer then waits in a queue until the driver polls for status. Received frames come from a
 * separate queue that the test fills.
 */
#include "tests/firmware/net/simulated_snp.h"

#include <cstring>

namespace sim::net {
namespace {

constexpr UINT32 kMediaHeaderSize = 14;
constexpr UINT32 kMaxPacketSize = 1500;
constexpr UINT32 kStateInitialized = 2;
constexpr UINT8 kIfTypeEthernet = 1;

}  // namespace

SimulatedSnp::SimulatedSnp(EFI_BOOT_SERVICES *bs) {
  // The entry points cast the protocol pointer back to Face, so Snp must stay the first member.
  // The calls not set here stay null.
  face_.Owner = this;
  face_.Snp.Transmit = Transmit;
  face_.Snp.Receive = Receive;
  face_.Snp.GetStatus = GetStatus;
  face_.Snp.Mode = &mode_;
  mode_.State = kStateInitialized;
  mode_.HwAddressSize = sizeof kMac;
  mode_.MediaHeaderSize = kMediaHeaderSize;
  mode_.MaxPacketSize = kMaxPacketSize;
  mode_.IfType = kIfTypeEthernet;
  mode_.MediaPresent = 1;
  std::memcpy(mode_.CurrentAddress.Addr, kMac, sizeof kMac);
  std::memcpy(mode_.PermanentAddress.Addr, kMac, sizeof kMac);
  std::memset(mode_.BroadcastAddress.Addr, 0xFF, sizeof kMac);
  bs->InstallProtocolInterface(&handle_, &gEfiSimpleNetworkProtocolGuid, EFI_NATIVE_INTERFACE, &face_.Snp);
}

EFI_STATUS EFIAPI SimulatedSnp::Transmit(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN headerSize, UINTN bufferSize,
                                         void *buffer, EFI_MAC_ADDRESS *source, EFI_MAC_ADDRESS *destination,
                                         UINT16 *protocol) {
  SimulatedSnp &self = Of(This);
  if (!buffer || bufferSize < kMediaHeaderSize || bufferSize > kMediaHeaderSize + kMaxPacketSize)
    return EFI_INVALID_PARAMETER;
  auto *bytes = static_cast<UINT8 *>(buffer);
  // A zero header size means the caller has already built the header in the buffer. Otherwise it
  // is written into the caller's own buffer, type high byte first: 0x0800 becomes 08 00.
  if (headerSize != 0) {
    if (headerSize != kMediaHeaderSize || !destination || !protocol) return EFI_INVALID_PARAMETER;
    std::memcpy(bytes, destination->Addr, 6);
    std::memcpy(bytes + 6, source ? source->Addr : self.mode_.CurrentAddress.Addr, 6);
    bytes[12] = static_cast<UINT8>(*protocol >> 8);
    bytes[13] = static_cast<UINT8>(*protocol);
  }
  self.wire_.emplace_back(bytes, bytes + bufferSize);
  self.done_.push_back(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedSnp::Receive(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN *headerSize, UINTN *bufferSize,
                                        void *buffer, EFI_MAC_ADDRESS *source, EFI_MAC_ADDRESS *destination,
                                        UINT16 *protocol) {
  SimulatedSnp &self = Of(This);
  if (!bufferSize || !buffer) return EFI_INVALID_PARAMETER;
  if (self.incoming_.empty()) return EFI_NOT_READY;
  const std::vector<UINT8> &frame = self.incoming_.front();
  // The frame stays queued, so the caller can retry with the size reported here, which includes
  // the 14 header bytes.
  if (*bufferSize < frame.size()) {
    *bufferSize = frame.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, frame.data(), frame.size());
  *bufferSize = frame.size();
  if (headerSize) *headerSize = kMediaHeaderSize;
  if (destination) {
    *destination = {};
    std::memcpy(destination->Addr, frame.data(), 6);
  }
  if (source) {
    *source = {};
    std::memcpy(source->Addr, frame.data() + 6, 6);
  }
  if (protocol) *protocol = static_cast<UINT16>(frame[12] << 8 | frame[13]);
  // The frame reference dies here, so every field must be read out before this.
  self.incoming_.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SimulatedSnp::GetStatus(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINT32 *interruptStatus, void **txBuffer) {
  SimulatedSnp &self = Of(This);
  if (interruptStatus) *interruptStatus = 0;
  if (txBuffer) {
    *txBuffer = nullptr;
    // Each call hands back at most one buffer, oldest first; null means none is waiting.
    if (!self.done_.empty()) {
      *txBuffer = self.done_.front();
      self.done_.pop_front();
    }
  }
  return EFI_SUCCESS;
}

}  // namespace sim::net
