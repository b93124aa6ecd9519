// Signature lists as the secure-boot key variables hold them: the list
// header, the signature types that a key variable may carry, and the check
// of a variable's lists.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"

#pragma pack(push, 1)
struct EFI_SIGNATURE_LIST {
  EFI_GUID SignatureType;
  UINT32 SignatureListSize;
  UINT32 SignatureHeaderSize;
  UINT32 SignatureSize;
};
#pragma pack(pop)
static_assert(sizeof(EFI_SIGNATURE_LIST) == 28);
// Each signature starts with its owner's GUID.
inline constexpr UINTN kSignatureOwnerSize = sizeof(EFI_GUID);

inline constexpr UINTN kSignatureListMinimum = 45;
inline constexpr UINTN kSignatureListMaximum = 0x20000;

inline constexpr EFI_GUID gEfiCertRsa2048Guid = {
    0x3C5766E8, 0x269C, 0x4E34, {0xAA, 0x14, 0xED, 0x77, 0x6E, 0x85, 0xB3, 0xB6}};
inline constexpr EFI_GUID gEfiCertX509Guid = {
    0xA5C059A1, 0x94E4, 0x4AA7, {0x87, 0xB5, 0xAB, 0x15, 0x5C, 0x2B, 0xF0, 0x72}};

// The header of the list at offset in bytes, when the whole list lies
// inside bytes and its size is within [minimum, kSignatureListMaximum].
std::optional<EFI_SIGNATURE_LIST> SignatureListAt(std::span<const UINT8> bytes, UINTN offset, UINTN minimum);

// Checks a key variable's lists and counts their signatures. A NULL
// buffer, a size above kSignatureListMaximum, a list of a type that is not
// a key type, of a size out of range, with a header or with a zero
// signature size is EFI_SECURITY_VIOLATION. The walk succeeds once one
// list has passed; count (optional) receives the signatures counted.
EFI_STATUS CountSignatures(const void *buffer, UINTN size, UINTN *count);
