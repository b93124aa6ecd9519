// The PPPoE frame as it travels on the wire: the Ethernet and PPPoE
// headers, the codes and tag types, and the tag routines that build and
// walk a discovery frame's tag list.
#pragma once

#include <span>

#include "platform/uefi/types.h"

namespace pppoe {

enum class EtherType : UINT16 { Discovery = 0x8863, Session = 0x8864 };

enum class Code : UINT8 { Session = 0x00, Pado = 0x07, Padi = 0x09, Padr = 0x19, Pads = 0x65, Padt = 0xA7 };

enum class TagType : UINT16 {
  EndOfList = 0x0000,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  GenericError = 0x0203,
};

inline constexpr UINT8 kVersionType = 0x11;
inline constexpr UINTN kMacSize = 6;
inline constexpr UINTN kEthernetHeaderSize = 14;
inline constexpr UINTN kPppoeHeaderSize = 6;
inline constexpr UINTN kFrameHeaderSize = kEthernetHeaderSize + kPppoeHeaderSize;  // 20
inline constexpr UINTN kTagHeaderSize = 4;
inline constexpr UINT16 kMaxDiscoveryPayload = 1484;
inline constexpr UINTN kDiscoveryFrameSize = kFrameHeaderSize + kMaxDiscoveryPayload;
inline constexpr UINT8 kBroadcast[kMacSize] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

#pragma pack(push, 1)
struct FrameHeader {
  UINT8 Destination[kMacSize];
  UINT8 Source[kMacSize];
  UINT8 EtherType[2];  // network byte order
  UINT8 VersionType;
  UINT8 Code;
  UINT8 SessionId[2];  // as on the wire
  UINT8 Length[2];     // network byte order
};
#pragma pack(pop)
static_assert(sizeof(FrameHeader) == kFrameHeaderSize);

inline UINT16 ReadBigEndian16(const UINT8 *bytes) { return static_cast<UINT16>(bytes[0] << 8 | bytes[1]); }
inline void WriteBigEndian16(UINT8 *bytes, UINT16 value) {
  bytes[0] = static_cast<UINT8>(value >> 8);
  bytes[1] = static_cast<UINT8>(value);
}
inline void WriteBigEndian32(UINT8 *bytes, UINT32 value) {
  WriteBigEndian16(bytes, static_cast<UINT16>(value >> 16));
  WriteBigEndian16(bytes + 2, static_cast<UINT16>(value));
}
inline UINT32 ReadBigEndian32(const UINT8 *bytes) {
  return static_cast<UINT32>(ReadBigEndian16(bytes)) << 16 | ReadBigEndian16(bytes + 2);
}

inline FrameHeader *Header(UINT8 *frame) { return reinterpret_cast<FrameHeader *>(frame); }
inline const FrameHeader *Header(const UINT8 *frame) { return reinterpret_cast<const FrameHeader *>(frame); }
inline UINT16 PayloadLength(const UINT8 *frame) { return ReadBigEndian16(Header(frame)->Length); }
inline UINTN FrameLength(const UINT8 *frame) { return kFrameHeaderSize + PayloadLength(frame); }

// One tag of a discovery frame: its type, length and value.
struct TagCursor {
  UINT16 Type = 0;
  UINT16 Length = 0;
  const UINT8 *Value = nullptr;
};

}  // namespace pppoe

// Appends a tag to a discovery frame of kDiscoveryFrameSize bytes; a tag
// that would take the payload past 1484 bytes is refused (EFI_ABORTED).
EFI_STATUS PPPOEAddTag(UINT8 *frame, UINT16 type, const void *value, UINT16 length);
// The tag walk of a frame whose tag list was checked by PPPOECheckTags.
EFI_STATUS PPPOEFirstTag(const UINT8 *frame, pppoe::TagCursor *cursor);
EFI_STATUS PPPOENextTag(const UINT8 *frame, pppoe::TagCursor *cursor);
// Version/type and LENGTH against the size of the frame record.
EFI_STATUS PPPOECheckPacket(const UINT8 *frame, UINT32 size);
// True when the payload is a well-formed tag list: every tag inside the
// payload, ended by the payload's end or an empty End-Of-List.
bool PPPOECheckTags(const UINT8 *frame);
