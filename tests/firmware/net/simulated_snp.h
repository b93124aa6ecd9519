// A simulated adapter at the Simple Network level, for the drivers that
// sit on an adapter's raw frames: it keeps every frame transmitted, hands
// transmitted buffers back through GetStatus in order, and receives the
// frames a test queues.
#pragma once

#include <deque>
#include <vector>

#include "platform/uefi/protocols/simple_network.h"
#include "platform/uefi/system_table.h"

namespace sim::net {

class SimulatedSnp {
 public:
  static constexpr UINT8 kMac[6] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};

  // Installs the adapter's Simple Network on a new handle.
  explicit SimulatedSnp(EFI_BOOT_SERVICES *bs);
  SimulatedSnp(const SimulatedSnp &) = delete;
  SimulatedSnp &operator=(const SimulatedSnp &) = delete;

  EFI_SIMPLE_NETWORK_PROTOCOL *Snp() { return &face_.Snp; }
  EFI_HANDLE Handle() const { return handle_; }

  void Queue(std::vector<UINT8> frame) { incoming_.push_back(std::move(frame)); }
  const std::vector<std::vector<UINT8>> &Wire() const { return wire_; }

 private:
  struct Face {
    EFI_SIMPLE_NETWORK_PROTOCOL Snp = {};
    SimulatedSnp *Owner = nullptr;
  };
  static SimulatedSnp &Of(EFI_SIMPLE_NETWORK_PROTOCOL *snp) { return *reinterpret_cast<Face *>(snp)->Owner; }
  static EFI_STATUS EFIAPI Transmit(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN headerSize, UINTN bufferSize, void *buffer,
                                    EFI_MAC_ADDRESS *source, EFI_MAC_ADDRESS *destination, UINT16 *protocol);
  static EFI_STATUS EFIAPI Receive(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN *headerSize, UINTN *bufferSize,
                                   void *buffer, EFI_MAC_ADDRESS *source, EFI_MAC_ADDRESS *destination,
                                   UINT16 *protocol);
  static EFI_STATUS EFIAPI GetStatus(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINT32 *interruptStatus, void **txBuffer);

  Face face_;
  EFI_SIMPLE_NETWORK_MODE mode_ = {};
  EFI_HANDLE handle_ = nullptr;
  std::deque<std::vector<UINT8>> incoming_;
  std::deque<void *> done_;
  std::vector<std::vector<UINT8>> wire_;
};

}  // namespace sim::net
