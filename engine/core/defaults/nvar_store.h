// Variable stores in the NVAR record format that the platform keeps its
// defaults in ("StdDefaults", "MfgDefaults"): a run of records from offset
// 0 and a table of GUIDs growing down from the store's end. Every field is
// bounded by the store; a record that does not fit is skipped.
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
