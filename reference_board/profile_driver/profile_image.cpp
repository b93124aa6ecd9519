#include "reference_board/profile_driver/profile_image.h"

#include "platform/memory.h"
#include "platform/services.h"

namespace board::profile_driver {
namespace {

bool Crc(const UINT8 *data, UINTN size, UINT32 *crc) {
  *crc = 0;
  return size == 0 || !EFI_ERROR(gBS->CalculateCrc32(const_cast<UINT8 *>(data), size, crc));
}

}  // namespace

PoolPtr<UINT8> BuildProfileImage(std::span<const ProfileStore> stores, UINTN *size) {
  *size = 0;
  UINTN payload = 0;
  for (const ProfileStore &store : stores) payload += sizeof(ProfileStoreHeader) + store.Size;
  const UINTN total = sizeof(ProfileHeader) + payload;
  PoolPtr<UINT8> image = PoolPtr<UINT8>::AllocateZero(total);
  if (!image) return image;
  UINT8 *at = image.get() + sizeof(ProfileHeader);
  for (UINTN index = 0; index < stores.size(); ++index) {
    const ProfileStoreHeader header{static_cast<UINT16>(index), 0, stores[index].Size};
    CopyMem(at, &header, sizeof(header));
    at += sizeof(header);
    CopyMem(at, stores[index].Bytes, stores[index].Size);
    at += stores[index].Size;
  }
  ProfileHeader header{kProfileSignature, kProfileVersion, static_cast<UINT16>(stores.size()),
                       static_cast<UINT32>(payload), 0};
  if (!Crc(image.get() + sizeof(ProfileHeader), payload, &header.PayloadCrc)) return {};
  CopyMem(image.get(), &header, sizeof(header));
  *size = total;
  return image;
}

EFI_STATUS ApplyProfileImage(std::span<const UINT8> image, std::span<const ProfileStore> stores) {
  if (image.size() < sizeof(ProfileHeader)) return EFI_VOLUME_CORRUPTED;
  ProfileHeader header;
  CopyMem(&header, image.data(), sizeof(header));
  if (header.Signature != kProfileSignature) return EFI_VOLUME_CORRUPTED;
  if (header.Version != kProfileVersion) return EFI_INCOMPATIBLE_VERSION;
  if (header.PayloadSize != image.size() - sizeof(ProfileHeader)) return EFI_VOLUME_CORRUPTED;
  const std::span<const UINT8> payload = image.subspan(sizeof(ProfileHeader));
  UINT32 crc = 0;
  if (!Crc(payload.data(), payload.size(), &crc) || crc != header.PayloadCrc) return EFI_VOLUME_CORRUPTED;
  if (header.StoreCount != stores.size()) return EFI_INCOMPATIBLE_VERSION;
  // Every store once, at its size now; nothing is written before all fit.
  UINTN offsets[8] = {};
  if (stores.size() > sizeof(offsets) / sizeof(offsets[0])) return EFI_INCOMPATIBLE_VERSION;
  bool seen[8] = {};
  UINTN at = 0;
  for (UINTN n = 0; n < header.StoreCount; ++n) {
    if (payload.size() - at < sizeof(ProfileStoreHeader)) return EFI_VOLUME_CORRUPTED;
    ProfileStoreHeader store;
    CopyMem(&store, payload.data() + at, sizeof(store));
    at += sizeof(store);
    if (store.Store >= stores.size() || seen[store.Store]) return EFI_VOLUME_CORRUPTED;
    if (store.Size != stores[store.Store].Size) return EFI_INCOMPATIBLE_VERSION;
    if (payload.size() - at < store.Size) return EFI_VOLUME_CORRUPTED;
    seen[store.Store] = true;
    offsets[store.Store] = at;
    at += store.Size;
  }
  if (at != payload.size()) return EFI_VOLUME_CORRUPTED;
  for (UINTN index = 0; index < stores.size(); ++index)
    CopyMem(stores[index].Bytes, payload.data() + offsets[index], stores[index].Size);
  return EFI_SUCCESS;
}

}  // namespace board::profile_driver
