// Registration counting and the image look-ups of the provider.
#include "reference_board/image_provider/image_provider.h"

#include "platform/memory.h"
#include "platform/services.h"
#include "reference_board/image_provider/image_package.h"

// C linkage keeps both names unmangled, so they must match the linked symbols exactly.
extern "C" const UINT8 gBoardImagePackage[];
extern "C" const UINT64 gBoardImagePackageSize;

namespace {

struct ImageProvider {
  IMAGE_PROVIDER_PROTOCOL Protocol{};
  EFI_HANDLE Handle = nullptr;
  // GetImage and GetSetImage serve pictures only while this is above 0.
  UINT32 Registrations = 0;  // of the board's package
};

ImageProvider gProvider;

bool IsBoardPackage(const EFI_GUID *package) {
  return package != nullptr && CompareGuid(*package, gBoardImagePackageGuid);
}

// Fills the protocol slots that have no function here, so that calling one returns an error
// instead of jumping through a null pointer.
EFI_STATUS EFIAPI PlatformMember() { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI RegisterPackage(IMAGE_PROVIDER_PROTOCOL *, const EFI_GUID *package) {
  if (!IsBoardPackage(package)) return EFI_NOT_FOUND;
  ++gProvider.Registrations;
  return EFI_SUCCESS;
}

// Registrations are counted, so two of them need two releases. The zero check keeps the unsigned
// counter from wrapping.
EFI_STATUS EFIAPI ReleasePackage(IMAGE_PROVIDER_PROTOCOL *, const EFI_GUID *package) {
  if (!IsBoardPackage(package) || gProvider.Registrations == 0) return EFI_NOT_FOUND;
  --gProvider.Registrations;
  return EFI_SUCCESS;
}

// Hands out a pointer into the linked package, not a copy, so the caller must not free it. Once
// both output pointers are accepted they are cleared, and a failed look-up leaves null and 0.
EFI_STATUS Serve(const EFI_GUID *package, UINT16 imageId, const void **data, UINT64 *size) {
  if (data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  *data = nullptr;
  *size = 0;
  if (!IsBoardPackage(package) || gProvider.Registrations == 0) return EFI_NOT_FOUND;
  const std::span<const UINT8> picture =
      FindPackagedImage({gBoardImagePackage, static_cast<UINTN>(gBoardImagePackageSize)}, imageId);
  // An unknown id, an entry that does not fit and a picture of size 0 all end here.
  if (picture.empty()) return EFI_NOT_FOUND;
  *data = picture.data();
  *size = picture.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetImage(IMAGE_PROVIDER_PROTOCOL *, const EFI_GUID *package, UINT16 imageId, const void **data,
                           UINT64 *size) {
  return Serve(package, imageId, data, size);
}

// The package stores each set's pictures under their own ids; the index
// must agree with the id.
EFI_STATUS EFIAPI GetSetImage(IMAGE_PROVIDER_PROTOCOL *, const EFI_GUID *package, UINT16 imageId, UINT32 kind,
                              UINT32 index, const void **data, UINT64 *size) {
  const bool firstSet = imageId >= kFirstSetImageId && imageId < kFirstSetImageId + kSetImageCount;
  const bool secondSet = imageId >= kSecondSetImageId && imageId < kSecondSetImageId + kSetImageCount;
  // With neither set matched this value means nothing; the test below rejects the call before
  // using it.
  const UINT16 first = firstSet ? kFirstSetImageId : kSecondSetImageId;
  // The fourth picture of either set, its first id + 3, is served only with index 3. A rejected
  // call leaves data and size untouched.
  if (kind != kImageSetKind || (!firstSet && !secondSet) || index != static_cast<UINT32>(imageId - first))
    return EFI_INVALID_PARAMETER;
  return Serve(package, imageId, data, size);
}

}  // namespace

EFI_STATUS EFIAPI ImageProviderEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  // The slots are untyped pointers, hence the cast.
  for (void *&member : gProvider.Protocol.PlatformMembers) member = reinterpret_cast<void *>(&PlatformMember);
  gProvider.Protocol.RegisterPackage = RegisterPackage;
  gProvider.Protocol.GetImage = GetImage;
  gProvider.Protocol.ReleasePackage = ReleasePackage;
  gProvider.Protocol.GetSetImage = GetSetImage;
  gProvider.Registrations = 0;
  // A null handle asks the firmware to create a new one, which is then kept in the provider.
  gProvider.Handle = nullptr;
  return gBS->InstallProtocolInterface(&gProvider.Handle, &gImageProviderProtocolGuid, EFI_NATIVE_INTERFACE,
                                       &gProvider.Protocol);
}
