// Building and walking the tag list of a PPPoE discovery frame.
#include "update/net/pppoe/pppoe_wire.h"

#include "platform/memory.h"

using namespace pppoe;

EFI_STATUS PPPOEAddTag(UINT8 *frame, UINT16 type, const void *value, UINT16 length) {
  const UINTN used = PayloadLength(frame);
  if (used + kTagHeaderSize + length > kMaxDiscoveryPayload) return EFI_ABORTED;
  UINT8 *tag = frame + kFrameHeaderSize + used;
  WriteBigEndian16(tag, type);
  WriteBigEndian16(tag + 2, length);
  if (length != 0) CopyMem(tag + kTagHeaderSize, value, length);
  WriteBigEndian16(Header(frame)->Length, static_cast<UINT16>(used + kTagHeaderSize + length));
  return EFI_SUCCESS;
}

namespace {

EFI_STATUS TagAt(const UINT8 *frame, UINTN offset, TagCursor *cursor) {
  const UINTN end = PayloadLength(frame);
  if (offset + kTagHeaderSize > end) return EFI_ABORTED;
  const UINT8 *tag = frame + kFrameHeaderSize + offset;
  const UINT16 type = ReadBigEndian16(tag);
  const UINT16 length = ReadBigEndian16(tag + 2);
  if (type == static_cast<UINT16>(TagType::EndOfList)) return EFI_ABORTED;
  if (offset + kTagHeaderSize + length > end) return EFI_ABORTED;
  cursor->Type = type;
  cursor->Length = length;
  cursor->Value = tag + kTagHeaderSize;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS PPPOEFirstTag(const UINT8 *frame, TagCursor *cursor) { return TagAt(frame, 0, cursor); }

EFI_STATUS PPPOENextTag(const UINT8 *frame, TagCursor *cursor) {
  const UINTN next = static_cast<UINTN>(cursor->Value - (frame + kFrameHeaderSize)) + cursor->Length;
  return TagAt(frame, next, cursor);
}

EFI_STATUS PPPOECheckPacket(const UINT8 *frame, UINT32 size) {
  if (Header(frame)->VersionType != kVersionType) return EFI_ABORTED;
  if (FrameLength(frame) > size) return EFI_ABORTED;
  return EFI_SUCCESS;
}

bool PPPOECheckTags(const UINT8 *frame) {
  const UINTN end = PayloadLength(frame);
  UINTN offset = 0;
  while (offset < end) {
    if (end - offset < kTagHeaderSize) return false;
    const UINT8 *tag = frame + kFrameHeaderSize + offset;
    const UINT16 type = ReadBigEndian16(tag);
    const UINT16 length = ReadBigEndian16(tag + 2);
    if (type == static_cast<UINT16>(TagType::EndOfList)) return length == 0;
    if (length > end - offset - kTagHeaderSize) return false;
    offset += kTagHeaderSize + length;
  }
  return true;
}
