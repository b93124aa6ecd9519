// Variable stores in the NVAR record format that the platform keeps its
// defaults in ("StdDefaults", "MfgDefaults"): a run of records from offset
// 0 and a table of GUIDs growing down from the store's end. Every field is
// bounded by the store; a record that does not fit is skipped. The board
// writes its stores in this layout (reference_board/setup_store).
//
// Record, little-endian:
//   0   4  signature "NVAR"
//   4   2  record size, header included (0xFFFF or 10 and less: no record)
//   6   3  offset to the next version of the variable; 0xFFFFFF none
//   9   1  attributes: 0x02 ASCII name (else UTF-16), 0x04 GUID inline
//          (else a one-byte GUID number), 0x08 data only (a later version:
//          header then data), 0x10 extended header, 0x80 valid; 0xFF erased
//   10     16-byte GUID or GUID number, then the NUL-terminated name, then
//          the data (data-only records: the data at 10)
//   end-n  extended header of n bytes: extended attributes (bit 0: checksum
//          present) first, n in its last two bytes. With the checksum, the
//          size bytes, the attributes and every byte from 10 to the end sum
//          to 0 (mod 256).
// GUID number g is the 16 bytes ending 16 x g bytes before the store's end.
#pragma once

#include "platform/uefi/types.h"

namespace nvar {
inline constexpr UINT32 kSignature = 0x5241564E;  // "NVAR"
inline constexpr UINTN kHeaderSize = 10;          // signature, size, next version, attributes
inline constexpr UINT32 kNoNextVersion = 0xFFFFFF;
inline constexpr UINT16 kErasedSize = 0xFFFF;
inline constexpr UINT8 kErasedAttributes = 0xFF;
namespace attribute {
inline constexpr UINT8 kAsciiName = 0x02;
inline constexpr UINT8 kInlineGuid = 0x04;
inline constexpr UINT8 kDataOnly = 0x08;
inline constexpr UINT8 kExtendedHeader = 0x10;
inline constexpr UINT8 kValid = 0x80;
}  // namespace attribute
inline constexpr UINT8 kExtendedChecksum = 0x01;
}  // namespace nvar

struct NvarStoreInfo {
  const UINT8 *Base = nullptr;
  UINTN Size = 0;
  UINTN GuidTableEnd = 0;  // offset of the last GUID of the table
  UINTN Current = 0;       // offset of the current record
  bool Empty = true;
};

// Positions the store on its first valid, not data-only record at or
// after start; Empty when there is none.
void InitNvarStoreInfo(NvarStoreInfo &store, UINTN start);

// As GetVariable over the store: EFI_INVALID_PARAMETER, EFI_NOT_FOUND,
// EFI_BUFFER_TOO_SMALL (with *size set) or EFI_SUCCESS.
EFI_STATUS FindNvarVariable(const CHAR16 *name, const EFI_GUID *guid, UINT32 *attributes, UINTN *size, void *buffer,
                            const NvarStoreInfo &store);
