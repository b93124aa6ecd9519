#include "engine/core/hook_defaults/signature_lists.h"

#include <algorithm>
#include <optional>

#include "platform/byte_reader.h"

namespace {

constexpr EFI_GUID kKeySignatureTypes[] = {
    {0x3BD2A492, 0x96C0, 0x4079, {0xB4, 0x20, 0xFC, 0xF9, 0x8E, 0xF1, 0x03, 0xED}},
    {0x7076876E, 0x80C2, 0x4EE6, {0xAA, 0xD2, 0x28, 0xB3, 0x49, 0xA6, 0x86, 0x5B}},
    {0x446DBF63, 0x2502, 0x4CDA, {0xBC, 0xFA, 0x24, 0x65, 0xD2, 0xB0, 0xFE, 0x9D}},
    {0xC1C41626, 0x504C, 0x4092, {0xAC, 0xA9, 0x41, 0xF9, 0x36, 0x93, 0x43, 0x28}},
    gEfiCertX509Guid,
    gEfiCertRsa2048Guid,
    {0xE2B36190, 0x879B, 0x4A3D, {0xAD, 0x8D, 0xF2, 0xE7, 0xBB, 0xA3, 0x27, 0x84}},
    {0x67F8444F, 0x8743, 0x48F1, {0xA3, 0x28, 0x1E, 0xAA, 0xB8, 0x73, 0x60, 0x80}},
    {0x452E8CED, 0xDFFF, 0x4B8C, {0xAE, 0x01, 0x51, 0x18, 0x86, 0x2E, 0x68, 0x2C}},
};

bool IsKeySignatureType(const EFI_GUID &type) {
  return std::find(std::begin(kKeySignatureTypes), std::end(kKeySignatureTypes), type) != std::end(kKeySignatureTypes);
}

std::optional<EFI_SIGNATURE_LIST> ReadListHeader(ByteReader &in) {
  EFI_SIGNATURE_LIST list{};
  list.SignatureType = in.Guid();
  list.SignatureListSize = in.U32();
  list.SignatureHeaderSize = in.U32();
  list.SignatureSize = in.U32();
  if (!in.Ok()) return std::nullopt;
  return list;
}

}  // namespace

std::optional<EFI_SIGNATURE_LIST> SignatureListAt(std::span<const UINT8> bytes, UINTN offset, UINTN minimum) {
  if (offset > bytes.size()) return std::nullopt;
  ByteReader in(bytes.subspan(offset));
  const std::optional<EFI_SIGNATURE_LIST> list = ReadListHeader(in);
  if (!list || list->SignatureListSize < minimum || list->SignatureListSize > kSignatureListMaximum ||
      list->SignatureListSize > bytes.size() - offset)
    return std::nullopt;
  return list;
}

EFI_STATUS CountSignatures(const void *buffer, UINTN size, UINTN *count) {
  if (buffer == nullptr || size > kSignatureListMaximum) return EFI_SECURITY_VIOLATION;
  const std::span<const UINT8> bytes(static_cast<const UINT8 *>(buffer), size);
  UINTN offset = 0;
  while (offset < size) {
    ByteReader in(bytes.subspan(offset));
    const std::optional<EFI_SIGNATURE_LIST> list = ReadListHeader(in);
    // Trailing bytes shorter than the list they claim are not examined.
    if (!list || list->SignatureListSize > size - offset) break;
    if (!IsKeySignatureType(list->SignatureType) || list->SignatureListSize < kSignatureListMinimum ||
        list->SignatureListSize > kSignatureListMaximum || list->SignatureHeaderSize != 0 || list->SignatureSize == 0)
      return EFI_SECURITY_VIOLATION;
    UINTN signatures = 0;
    for (UINTN used = sizeof(EFI_SIGNATURE_LIST); used < list->SignatureListSize; used += list->SignatureSize)
      ++signatures;
    if (count != nullptr) *count = signatures;
    return EFI_SUCCESS;
  }
  return EFI_SECURITY_VIOLATION;
}
