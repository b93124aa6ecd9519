// The link driver on one adapter: it sits in the adapter's Simple Network
// calls and, while the session-data record says a session of this adapter
// is up, sends the stack's IPv4 frames inside PPPoE session frames, hands
// the IPv4 packets of received session frames up as IPv4 frames, and
// answers the stack's ARP requests itself. Every other frame passes as it
// is.
#pragma once

#include "platform/uefi/protocols/simple_network.h"
#include "reference_board/pppoe_net/session_framing.h"

namespace board::pppoe_net {

// The session-data record as found by the driver; null until the setup
// driver installs it.
const SessionRecord *CurrentRecord();
void SetCurrentRecord(const SessionRecord *record);

class SessionLink {
 public:
  static constexpr UINTN kTxSlots = 8;
  static constexpr UINTN kLocalCompletions = 8;
  static constexpr UINTN kArpAnswers = 4;

  // Takes over the adapter's Transmit, Receive and GetStatus; false when
  // the buffers cannot be had (the adapter is then left alone).
  bool Attach(EFI_SIMPLE_NETWORK_PROTOCOL *snp);
  EFI_SIMPLE_NETWORK_PROTOCOL *Snp() const { return snp_; }

  EFI_STATUS Transmit(UINTN headerSize, UINTN bufferSize, void *buffer, EFI_MAC_ADDRESS *source,
                      EFI_MAC_ADDRESS *destination, UINT16 *protocol);
  EFI_STATUS Receive(UINTN *headerSize, UINTN *bufferSize, void *buffer, EFI_MAC_ADDRESS *source,
                     EFI_MAC_ADDRESS *destination, UINT16 *protocol);
  EFI_STATUS GetStatus(UINT32 *interruptStatus, void **txBuffer);

 private:
  struct TxSlot {
    void *Original = nullptr;  // the stack's buffer, null when the slot is free
    UINT8 *Frame = nullptr;    // kMaxFrameSize bytes
  };
  struct ArpAnswer {
    UINT8 Frame[kArpFrameSize] = {};
  };

  const SessionRecord *ActiveRecord() const;
  EFI_STATUS SendWrapped(const SessionRecord &record, std::span<const UINT8> packet, void *original);
  EFI_STATUS AnswerLocally(const SessionRecord &record, std::span<const UINT8> arp, void *original);

  EFI_SIMPLE_NETWORK_PROTOCOL *snp_ = nullptr;
  EFI_SIMPLE_NETWORK_TRANSMIT transmit_ = nullptr;
  EFI_SIMPLE_NETWORK_RECEIVE receive_ = nullptr;
  EFI_SIMPLE_NETWORK_GET_STATUS getStatus_ = nullptr;
  TxSlot slots_[kTxSlots] = {};
  void *completed_[kLocalCompletions] = {};  // stack buffers done without the wire
  UINTN completedCount_ = 0;
  ArpAnswer answers_[kArpAnswers] = {};
  UINTN answerCount_ = 0;
};

// The driver's links, one per adapter, found by their Simple Network.
SessionLink *FindLink(const EFI_SIMPLE_NETWORK_PROTOCOL *snp);
// Attaches a link to an adapter not yet attached; false when none is free.
bool AttachLink(EFI_SIMPLE_NETWORK_PROTOCOL *snp);

}  // namespace board::pppoe_net
