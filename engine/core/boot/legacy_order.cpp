#include "engine/core/boot/legacy_order.h"

#include "platform/byte_reader.h"

UINT16 LegacyOrderGroup::Entry(std::span<const UINT8> order, UINTN i) const {
  ByteReader in(order);
  in.Seek(Offset + kLegacyGroupHeaderSize + i * sizeof(UINT16));
  const UINT16 entry = in.U16();
  return in.Ok() ? entry : kLegacyEntryDisabled;
}

std::optional<LegacyOrderGroup> LegacyGroupAt(std::span<const UINT8> order, UINTN offset) {
  ByteReader in(order);
  in.Seek(offset);
  LegacyOrderGroup group;
  group.Offset = offset;
  group.Type = in.U32();
  const UINT16 length = in.U16();
  if (!in.Ok() || length < sizeof(UINT16) || length >= order.size()) return std::nullopt;
  group.Count = (length - sizeof(UINT16)) / sizeof(UINT16);
  in.Skip(group.Count * sizeof(UINT16));
  if (!in.Ok()) return std::nullopt;
  group.NextOffset = offset + kLegacyGroupLengthOffset + length;
  return group;
}
