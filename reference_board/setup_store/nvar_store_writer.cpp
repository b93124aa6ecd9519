#include "reference_board/setup_store/nvar_store_writer.h"

#include "platform/memory.h"
#include "platform/strings.h"

namespace board {
namespace {

constexpr UINT32 kSignature = 0x5241564E;  // "NVAR"
constexpr UINTN kHeaderSize = 10;
constexpr UINTN kSizeOffset = 4;
constexpr UINTN kNextVersionOffset = 6;
constexpr UINTN kNextVersionWidth = 3;
constexpr UINTN kAttributesOffset = 9;
constexpr UINT32 kNoNextVersion = 0xFFFFFF;
constexpr UINT8 kAsciiName = 0x02;
constexpr UINT8 kInlineGuid = 0x04;
constexpr UINT8 kExtendedHeader = 0x10;
constexpr UINT8 kValid = 0x80;
constexpr UINT8 kExtendedChecksum = 0x01;
// Extended attributes, checksum byte, u16 length of the extended header.
constexpr UINTN kExtendedHeaderSize = 4;
constexpr UINTN kMaxRecordSize = 0xFFFE;
constexpr CHAR16 kLastAscii = 0x7F;

bool IsAscii(const CHAR16 *name) {
  for (; *name != 0; ++name)
    if (*name > kLastAscii) return false;
  return true;
}

void PutU16(UINT8 *at, UINT16 value) {
  at[0] = static_cast<UINT8>(value);
  at[1] = static_cast<UINT8>(value >> 8);
}

}  // namespace

bool NvarStoreWriter::Add(const CHAR16 *name, const EFI_GUID &guid, std::span<const UINT8> data) {
  if (name == nullptr || name[0] == 0) return false;
  const bool ascii = IsAscii(name);
  const UINTN length = StrLen(name);
  const UINTN nameSize = (length + 1) * (ascii ? 1 : sizeof(CHAR16));
  const UINTN size = kHeaderSize + sizeof(EFI_GUID) + nameSize + data.size() + kExtendedHeaderSize;
  if (size > kMaxRecordSize || size > store_.size() - used_) return false;

  UINT8 *record = store_.data() + used_;
  ZeroMem(record, size);
  for (UINTN i = 0; i < sizeof(kSignature); ++i) record[i] = static_cast<UINT8>(kSignature >> (8 * i));
  PutU16(record + kSizeOffset, static_cast<UINT16>(size));
  for (UINTN i = 0; i < kNextVersionWidth; ++i)
    record[kNextVersionOffset + i] = static_cast<UINT8>(kNoNextVersion >> (8 * i));
  record[kAttributesOffset] = kValid | kInlineGuid | kExtendedHeader | (ascii ? kAsciiName : 0);
  CopyMem(record + kHeaderSize, &guid, sizeof(guid));
  UINT8 *at = record + kHeaderSize + sizeof(EFI_GUID);
  for (UINTN i = 0; i < length; ++i) {
    if (ascii) {
      *at++ = static_cast<UINT8>(name[i]);
    } else {
      PutU16(at, name[i]);
      at += sizeof(CHAR16);
    }
  }
  at += ascii ? 1 : sizeof(CHAR16);
  if (!data.empty()) CopyMem(at, data.data(), data.size());

  UINT8 *extended = record + size - kExtendedHeaderSize;
  extended[0] = kExtendedChecksum;
  PutU16(extended + 2, static_cast<UINT16>(kExtendedHeaderSize));
  // The size field, the attributes and everything after the header sum to
  // zero; the checksum byte makes them.
  UINT8 sum = static_cast<UINT8>(record[kSizeOffset] + record[kSizeOffset + 1] + record[kAttributesOffset]);
  for (UINTN i = kHeaderSize; i < size; ++i) sum = static_cast<UINT8>(sum + record[i]);
  extended[1] = static_cast<UINT8>(-sum);

  used_ += size;
  return true;
}

}  // namespace board
