// Capsules in memory are only as trustworthy as the boot that left them:
// every header is read within the length its HOB gives, and a capsule
// whose sizes contradict that length is passed over.
#include "board/post_hooks/flash_capsule.h"

#include "engine/core/util/platform_tables.h"
#include "platform/byte_reader.h"
#include "platform/services.h"

namespace {

// A UEFI capsule HOB: the generic header, then the capsule's address and length.
constexpr UINTN kCapsuleBaseOffset = 8;
constexpr UINTN kCapsuleHobSize = 24;

// The UEFI capsule header: GUID, HeaderSize, Flags, CapsuleImageSize.
constexpr UINTN kCapsuleHeaderSize = 28;

struct CapsuleHeader {
  EFI_GUID Guid = {};
  UINT32 HeaderSize = 0;
  UINT32 ImageSize = 0;
};

// Capsules lie at the physical addresses their HOBs give.
const void *AtAddress(UINT64 address) {
  return reinterpret_cast<const void *>(static_cast<UINTN>(address));  // NOLINT(performance-no-int-to-ptr)
}

bool ReadHeader(UINT64 address, UINT64 length, CapsuleHeader *header) {
  if (address == 0 || length < kCapsuleHeaderSize) return false;
  ByteReader in(AtAddress(address), kCapsuleHeaderSize);
  header->Guid = in.Guid();
  header->HeaderSize = in.U32();
  in.Skip(sizeof(UINT32));  // flags
  header->ImageSize = in.U32();
  return in.Ok();
}

// The image the capsule of the HOB carries, unwrapped: false when it is
// not a firmware image or its sizes do not fit its length.
bool FirmwareImage(UINT64 address, UINT64 length, UINT64 *imageAddress, UINT64 *imageLength) {
  CapsuleHeader header;
  if (!ReadHeader(address, length, &header)) return false;
  if (header.Guid == kWrapperCapsuleGuid) {
    if (header.HeaderSize < kCapsuleHeaderSize || header.HeaderSize > length) return false;
    address += header.HeaderSize;
    length -= header.HeaderSize;
    if (!ReadHeader(address, length, &header)) return false;
  }
  if (header.Guid != kFirmwareImageCapsuleGuid || length == 0 || length < header.ImageSize) return false;
  *imageAddress = address;
  *imageLength = length;
  return true;
}

}  // namespace

void FindFlashCapsuleHob(void **capsule, UINT64 *size) {
  void *hob = GetEfiConfigurationTable(nullptr, &gEfiHobListGuid);
  if (hob == nullptr || capsule == nullptr || size == nullptr) return;
  while (!EFI_ERROR(FindNextHobByType(EFI_HOB_TYPE_UEFI_CAPSULE, &hob))) {
    const auto *header = static_cast<const EFI_HOB_GENERIC_HEADER *>(hob);
    if (header->HobLength < kCapsuleHobSize) continue;
    ByteReader in(hob, header->HobLength);
    in.Seek(kCapsuleBaseOffset);
    const UINT64 base = in.U64();
    const UINT64 length = in.U64();
    UINT64 imageAddress = 0;
    UINT64 imageLength = 0;
    if (!in.Ok() || !FirmwareImage(base, length, &imageAddress, &imageLength)) continue;
    *capsule = const_cast<void *>(AtAddress(imageAddress));
    *size = imageLength;
    return;
  }
}
