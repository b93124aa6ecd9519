// Bounded little- and big-endian reads over outside bytes.
#include "platform/byte_reader.h"

bool ByteReader::Need(UINTN count) {
  if (!ok_ || count > bytes_.size() - offset_) {
    ok_ = false;
    return false;
  }
  return true;
}

UINT8 ByteReader::U8() {
  if (!Need(1)) return 0;
  return bytes_[offset_++];
}

UINT16 ByteReader::U16() {
  if (!Need(2)) return 0;
  const UINT16 value = static_cast<UINT16>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
  offset_ += 2;
  return value;
}

UINT32 ByteReader::U32() {
  if (!Need(4)) return 0;
  const UINT32 low = U16();
  const UINT32 high = U16();
  return low | (high << 16);
}

UINT64 ByteReader::U64() {
  if (!Need(8)) return 0;
  const UINT64 low = U32();
  const UINT64 high = U32();
  return low | (high << 32);
}

UINT16 ByteReader::U16BigEndian() {
  if (!Need(2)) return 0;
  const UINT16 value = static_cast<UINT16>((bytes_[offset_] << 8) | bytes_[offset_ + 1]);
  offset_ += 2;
  return value;
}

UINT32 ByteReader::U32BigEndian() {
  if (!Need(4)) return 0;
  const UINT32 high = U16BigEndian();
  const UINT32 low = U16BigEndian();
  return (high << 16) | low;
}

EFI_GUID ByteReader::Guid() {
  EFI_GUID guid{};
  if (!Need(sizeof(EFI_GUID))) return guid;
  guid.Data1 = U32();
  guid.Data2 = U16();
  guid.Data3 = U16();
  for (UINT8 &byte : guid.Data4) byte = U8();
  return guid;
}

std::span<const UINT8> ByteReader::Take(UINTN count) {
  if (!Need(count)) return {};
  const auto taken = bytes_.subspan(offset_, count);
  offset_ += count;
  return taken;
}

std::span<const CHAR16> ByteReader::TerminatedString16() {
  if (!ok_) return {};
  for (UINTN at = offset_; at + 2 <= bytes_.size(); at += 2) {
    if (bytes_[at] == 0 && bytes_[at + 1] == 0) {
      const auto *start = reinterpret_cast<const CHAR16 *>(bytes_.data() + offset_);
      const UINTN characters = (at - offset_) / 2;
      offset_ = at + 2;
      return {start, characters};
    }
  }
  ok_ = false;
  return {};
}

std::span<const CHAR8> ByteReader::TerminatedString8() {
  if (!ok_) return {};
  for (UINTN at = offset_; at < bytes_.size(); ++at) {
    if (bytes_[at] == 0) {
      const auto *start = reinterpret_cast<const CHAR8 *>(bytes_.data() + offset_);
      const UINTN characters = at - offset_;
      offset_ = at + 1;
      return {start, characters};
    }
  }
  ok_ = false;
  return {};
}

std::span<const UINT8> ByteReader::Rest() {
  if (!ok_) return {};
  const auto rest = bytes_.subspan(offset_);
  offset_ = bytes_.size();
  return rest;
}

void ByteReader::Skip(UINTN count) {
  if (Need(count)) offset_ += count;
}

void ByteReader::Seek(UINTN offset) {
  if (!ok_ || offset > bytes_.size()) {
    ok_ = false;
    return;
  }
  offset_ = offset;
}
