// The one way to read bytes that come from outside the driver: every read
// is bounded, a short input turns the reader bad instead of reading past
// the end, and the caller checks Ok() once after a run of reads.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"

class ByteReader {
 public:
  explicit ByteReader(std::span<const UINT8> bytes) : bytes_(bytes) {}
  ByteReader(const void *data, UINTN size) : bytes_(static_cast<const UINT8 *>(data), size) {}

  UINT8 U8();
  UINT16 U16();  // little-endian
  UINT32 U32();
  UINT64 U64();
  UINT16 U16BigEndian();
  UINT32 U32BigEndian();
  EFI_GUID Guid();
  // The next count bytes; empty and bad when fewer remain.
  std::span<const UINT8> Take(UINTN count);
  // The CHAR16 characters up to a NUL, with the NUL consumed; bad when no
  // NUL is found. The span excludes the terminator.
  std::span<const CHAR16> TerminatedString16();
  std::span<const CHAR8> TerminatedString8();
  std::span<const UINT8> Rest();
  void Skip(UINTN count);
  void Seek(UINTN offset);

  UINTN Offset() const { return offset_; }
  UINTN Remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }
  bool Ok() const { return ok_; }
  std::span<const UINT8> Bytes() const { return bytes_; }

 private:
  bool Need(UINTN count);

  std::span<const UINT8> bytes_;
  UINTN offset_ = 0;
  bool ok_ = true;
};
