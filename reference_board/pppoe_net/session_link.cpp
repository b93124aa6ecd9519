#include "reference_board/pppoe_net/session_link.h"

#include <cstring>

#include "platform/pool.h"

namespace board::pppoe_net {
namespace {

inline constexpr UINTN kMaxAdapters = 4;
inline constexpr UINTN kEtherTypeOffset = 12;

const SessionRecord *gRecord = nullptr;
SessionLink gLinks[kMaxAdapters];
UINTN gLinkCount = 0;

EFI_STATUS EFIAPI LinkTransmit(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN headerSize, UINTN bufferSize, void *buffer,
                               EFI_MAC_ADDRESS *source, EFI_MAC_ADDRESS *destination, UINT16 *protocol) {
  SessionLink *link = FindLink(This);
  return link ? link->Transmit(headerSize, bufferSize, buffer, source, destination, protocol) : EFI_DEVICE_ERROR;
}

EFI_STATUS EFIAPI LinkReceive(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN *headerSize, UINTN *bufferSize, void *buffer,
                              EFI_MAC_ADDRESS *source, EFI_MAC_ADDRESS *destination, UINT16 *protocol) {
  SessionLink *link = FindLink(This);
  return link ? link->Receive(headerSize, bufferSize, buffer, source, destination, protocol) : EFI_DEVICE_ERROR;
}

EFI_STATUS EFIAPI LinkGetStatus(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINT32 *interruptStatus, void **txBuffer) {
  SessionLink *link = FindLink(This);
  return link ? link->GetStatus(interruptStatus, txBuffer) : EFI_DEVICE_ERROR;
}

void CopyMac(EFI_MAC_ADDRESS *to, const UINT8 *from) {
  if (!to) return;
  *to = {};
  std::memcpy(to->Addr, from, kMacSize);
}

}  // namespace

const SessionRecord *CurrentRecord() { return gRecord; }
void SetCurrentRecord(const SessionRecord *record) { gRecord = record; }

SessionLink *FindLink(const EFI_SIMPLE_NETWORK_PROTOCOL *snp) {
  for (UINTN i = 0; i < gLinkCount; ++i)
    if (gLinks[i].Snp() == snp) return &gLinks[i];
  return nullptr;
}

bool AttachLink(EFI_SIMPLE_NETWORK_PROTOCOL *snp) {
  if (FindLink(snp)) return true;
  if (gLinkCount == kMaxAdapters || !gLinks[gLinkCount].Attach(snp)) return false;
  ++gLinkCount;
  return true;
}

bool SessionLink::Attach(EFI_SIMPLE_NETWORK_PROTOCOL *snp) {
  // The frames live as long as the adapter may still hand them back.
  auto *frames = static_cast<UINT8 *>(AllocatePool(kTxSlots * kMaxFrameSize));
  if (!frames || !snp->Mode) {
    FreePool(frames);
    return false;
  }
  for (UINTN i = 0; i < kTxSlots; ++i) slots_[i].Frame = frames + i * kMaxFrameSize;
  snp_ = snp;
  transmit_ = snp->Transmit;
  receive_ = snp->Receive;
  getStatus_ = snp->GetStatus;
  snp->Transmit = LinkTransmit;
  snp->Receive = LinkReceive;
  snp->GetStatus = LinkGetStatus;
  return true;
}

const SessionRecord *SessionLink::ActiveRecord() const {
  const SessionRecord *record = CurrentRecord();
  return record && RecordActiveFor(*record, snp_->Mode->CurrentAddress) ? record : nullptr;
}

EFI_STATUS SessionLink::Transmit(UINTN headerSize, UINTN bufferSize, void *buffer, EFI_MAC_ADDRESS *source,
                                 EFI_MAC_ADDRESS *destination, UINT16 *protocol) {
  const SessionRecord *record = ActiveRecord();
  // A header to be filled in by the adapter is always an Ethernet one here.
  const bool headerGiven = headerSize == 0;
  if (!record || !buffer || bufferSize < kEthernetHeaderSize || (!headerGiven && headerSize != kEthernetHeaderSize) ||
      (!headerGiven && !protocol))
    return transmit_(snp_, headerSize, bufferSize, buffer, source, destination, protocol);
  const auto *bytes = static_cast<const UINT8 *>(buffer);
  const UINT16 type =
      headerGiven ? static_cast<UINT16>(bytes[kEtherTypeOffset] << 8 | bytes[kEtherTypeOffset + 1]) : *protocol;
  const std::span<const UINT8> payload(bytes + kEthernetHeaderSize, bufferSize - kEthernetHeaderSize);
  if (type == static_cast<UINT16>(EtherType::Ipv4)) return SendWrapped(*record, payload, buffer);
  if (type == static_cast<UINT16>(EtherType::Arp)) return AnswerLocally(*record, payload, buffer);
  return transmit_(snp_, headerSize, bufferSize, buffer, source, destination, protocol);
}

EFI_STATUS SessionLink::SendWrapped(const SessionRecord &record, std::span<const UINT8> packet, void *original) {
  TxSlot *slot = nullptr;
  for (TxSlot &candidate : slots_)
    if (!candidate.Original) {
      slot = &candidate;
      break;
    }
  if (!slot) return EFI_NOT_READY;
  const UINTN size = WrapIpv4(record, packet, std::span<UINT8>(slot->Frame, kMaxFrameSize));
  if (size == 0) return EFI_BAD_BUFFER_SIZE;
  ClampTcpMss(std::span<UINT8>(slot->Frame + kEthernetHeaderSize + kSessionHeaderSize, packet.size()));
  const EFI_STATUS status = transmit_(snp_, 0, size, slot->Frame, nullptr, nullptr, nullptr);
  if (!EFI_ERROR(status)) slot->Original = original;
  return status;
}

EFI_STATUS SessionLink::AnswerLocally(const SessionRecord &record, std::span<const UINT8> arp, void *original) {
  // The request never goes on the wire: nobody there speaks ARP.
  if (completedCount_ == kLocalCompletions) return EFI_NOT_READY;
  if (answerCount_ < kArpAnswers &&
      AnswerArp(record, arp, std::span<UINT8>(answers_[answerCount_].Frame, kArpFrameSize)) != 0)
    ++answerCount_;
  completed_[completedCount_++] = original;
  return EFI_SUCCESS;
}

EFI_STATUS SessionLink::Receive(UINTN *headerSize, UINTN *bufferSize, void *buffer, EFI_MAC_ADDRESS *source,
                                EFI_MAC_ADDRESS *destination, UINT16 *protocol) {
  const SessionRecord *record = ActiveRecord();
  if (!record) {
    answerCount_ = 0;
    return receive_(snp_, headerSize, bufferSize, buffer, source, destination, protocol);
  }
  if (!bufferSize || !buffer) return EFI_INVALID_PARAMETER;
  auto *bytes = static_cast<UINT8 *>(buffer);
  if (answerCount_ > 0) {
    if (*bufferSize < kArpFrameSize) {
      *bufferSize = kArpFrameSize;
      return EFI_BUFFER_TOO_SMALL;
    }
    std::memcpy(bytes, answers_[0].Frame, kArpFrameSize);
    --answerCount_;
    std::memmove(&answers_[0], &answers_[1], answerCount_ * sizeof(ArpAnswer));
    *bufferSize = kArpFrameSize;
  } else {
    const EFI_STATUS status = receive_(snp_, headerSize, bufferSize, buffer, source, destination, protocol);
    if (EFI_ERROR(status)) return status;
    std::span<const UINT8> packet;
    switch (ClassifyIncoming(*record, std::span<const UINT8>(bytes, *bufferSize), &packet)) {
      case Incoming::Other:
        return status;
      case Incoming::Refused:
        return EFI_NOT_READY;
      case Incoming::Ipv4:
        break;
    }
    const UINTN size = packet.size();
    std::memmove(bytes + kEthernetHeaderSize, packet.data(), size);
    bytes[kEtherTypeOffset] = static_cast<UINT8>(static_cast<UINT16>(EtherType::Ipv4) >> 8);
    bytes[kEtherTypeOffset + 1] = static_cast<UINT8>(EtherType::Ipv4);
    ClampTcpMss(std::span<UINT8>(bytes + kEthernetHeaderSize, size));
    *bufferSize = kEthernetHeaderSize + size;
  }
  // Both kinds of frame handed up come from the concentrator to us.
  const UINT16 type = static_cast<UINT16>(bytes[kEtherTypeOffset] << 8 | bytes[kEtherTypeOffset + 1]);
  if (headerSize) *headerSize = kEthernetHeaderSize;
  CopyMac(source, bytes + kMacSize);
  CopyMac(destination, bytes);
  if (protocol) *protocol = type;
  return EFI_SUCCESS;
}

EFI_STATUS SessionLink::GetStatus(UINT32 *interruptStatus, void **txBuffer) {
  if (txBuffer && completedCount_ > 0) {
    // The adapter's interrupt state comes along; the buffer is ours to give.
    if (interruptStatus && EFI_ERROR(getStatus_(snp_, interruptStatus, nullptr))) *interruptStatus = 0;
    *txBuffer = completed_[0];
    --completedCount_;
    std::memmove(&completed_[0], &completed_[1], completedCount_ * sizeof(void *));
    return EFI_SUCCESS;
  }
  const EFI_STATUS status = getStatus_(snp_, interruptStatus, txBuffer);
  if (EFI_ERROR(status) || !txBuffer || !*txBuffer) return status;
  for (TxSlot &slot : slots_)
    if (slot.Original && *txBuffer == slot.Frame) {
      *txBuffer = slot.Original;
      slot.Original = nullptr;
      break;
    }
  return status;
}

}  // namespace board::pppoe_net
