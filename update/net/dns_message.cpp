// Building the A query and checking its reply.
#include "update/net/dns_message.h"

#include "engine/core/util/debug.h"
#include "platform/byte_reader.h"
#include "update/net/net_types.h"

namespace {

constexpr UINTN kHeaderSize = 12;
constexpr UINT16 kFlagRecursionDesired = 0x0100;
constexpr UINT16 kFlagResponse = 0x8000;
constexpr UINT16 kRcodeMask = 0x000F;
constexpr UINT16 kTypeA = 1;
constexpr UINT16 kClassIn = 1;
constexpr UINT16 kAddressLength = 4;
constexpr UINT8 kPointerMark = 0xC0;
constexpr UINT8 kLabelLengthMask = 0x3F;
// A name on the wire has at most 255 bytes.
constexpr UINTN kNameLimit = 255;

void PutU16(std::span<UINT8> out, UINTN at, UINT16 value) {
  out[at] = static_cast<UINT8>(value >> 8);
  out[at + 1] = static_cast<UINT8>(value);
}

CHAR8 Lower(CHAR8 c) { return (c >= 'A' && c <= 'Z') ? static_cast<CHAR8>(c - 'A' + 'a') : c; }

// Steps over a name in any of its forms: labels, a compression pointer, or
// labels ended by a pointer.
bool SkipName(ByteReader &in) {
  UINTN taken = 0;
  while (in.Ok()) {
    const UINT8 length = in.U8();
    if (length == 0) return in.Ok();
    if ((length & kPointerMark) == kPointerMark) {
      in.U8();
      return in.Ok();
    }
    if ((length & kPointerMark) != 0) return false;  // reserved label kinds
    taken += length + 1;
    if (taken > kNameLimit) return false;
    in.Skip(length & kLabelLengthMask);
  }
  return false;
}

// The reply's question name must be the query's, label for label; names
// are compared without regard to letter case.
bool SameQuestionName(ByteReader &in, std::span<const UINT8> queryName) {
  std::span<const UINT8> name = in.Take(queryName.size());
  if (!in.Ok()) return false;
  for (UINTN i = 0; i < queryName.size(); ++i)
    if (Lower(static_cast<CHAR8>(name[i])) != Lower(static_cast<CHAR8>(queryName[i]))) return false;
  return true;
}

}  // namespace

UINTN BuildDnsQuery(const CHAR8 *hostName, UINT16 id, std::span<UINT8> out) {
  if (hostName == nullptr || hostName[0] == '\0' || out.size() < kHeaderSize) return 0;
  for (UINTN i = 0; i < kHeaderSize; ++i) out[i] = 0;
  PutU16(out, 0, id);
  PutU16(out, 2, kFlagRecursionDesired);
  PutU16(out, 4, 1);
  UINTN at = kHeaderSize;
  const CHAR8 *label = hostName;
  while (true) {
    UINTN length = 0;
    while (label[length] != '\0' && label[length] != '.') ++length;
    if (length == 0 || length > kDnsLabelLimit || at + 1 + length + 1 + 4 > out.size()) return 0;
    out[at++] = static_cast<UINT8>(length);
    for (UINTN i = 0; i < length; ++i) out[at++] = static_cast<UINT8>(label[i]);
    if (label[length] == '\0') break;
    label += length + 1;
  }
  out[at++] = 0;
  PutU16(out, at, kTypeA);
  PutU16(out, at + 2, kClassIn);
  return at + 4;
}

EFI_STATUS ParseDnsReply(std::span<const UINT8> reply, std::span<const UINT8> query, EFI_IPv4_ADDRESS *address) {
  if (query.size() < kHeaderSize + 1 + 4) return EFI_INVALID_PARAMETER;
  const std::span<const UINT8> queryName = query.subspan(kHeaderSize, query.size() - kHeaderSize - 4);
  ByteReader in(reply);
  const UINT16 id = in.U16BigEndian();
  const UINT16 flags = in.U16BigEndian();
  const UINT16 questions = in.U16BigEndian();
  const UINT16 answers = in.U16BigEndian();
  in.Skip(4);  // authority and additional counts
  if (!in.Ok()) {
    DebugTrace(kNetTraceLevel, "DNS reply too short!\n");
    return EFI_PROTOCOL_ERROR;
  }
  if (id != static_cast<UINT16>((query[0] << 8) | query[1])) {
    DebugTrace(kNetTraceLevel, "Transaction ID wrong!\n");
    return EFI_PROTOCOL_ERROR;
  }
  if ((flags & kFlagResponse) == 0 || (flags & kRcodeMask) != 0) {
    DebugTrace(kNetTraceLevel, "Query error: not standard query!\n");
    return EFI_PROTOCOL_ERROR;
  }
  if (questions != 1) {
    DebugTrace(kNetTraceLevel, "question count wrong!\n");
    return EFI_PROTOCOL_ERROR;
  }
  if (!SameQuestionName(in, queryName)) {
    DebugTrace(kNetTraceLevel, "question query wrong!\n");
    return EFI_PROTOCOL_ERROR;
  }
  const UINT16 questionType = in.U16BigEndian();
  const UINT16 questionClass = in.U16BigEndian();
  if (!in.Ok() || questionType != kTypeA || questionClass != kClassIn) {
    DebugTrace(kNetTraceLevel, "Not Type A,Class IN!\n");
    return EFI_PROTOCOL_ERROR;
  }
  for (UINT16 i = 0; i < answers; ++i) {
    if (!SkipName(in)) {
      DebugTrace(kNetTraceLevel, "DNS answer name malformed!\n");
      return EFI_PROTOCOL_ERROR;
    }
    const UINT16 type = in.U16BigEndian();
    const UINT16 recordClass = in.U16BigEndian();
    in.Skip(4);  // TTL
    const UINT16 dataLength = in.U16BigEndian();
    std::span<const UINT8> data = in.Take(dataLength);
    if (!in.Ok()) break;
    if (type == kTypeA && recordClass == kClassIn && dataLength == kAddressLength) {
      for (UINTN b = 0; b < kAddressLength; ++b) address->Addr[b] = data[b];
      return EFI_SUCCESS;
    }
  }
  if (!in.Ok()) {
    DebugTrace(kNetTraceLevel, "DNS answer cut short!\n");
    return EFI_PROTOCOL_ERROR;
  }
  DebugTrace(kNetTraceLevel, "no IP answer!\n");
  return EFI_NOT_FOUND;
}
