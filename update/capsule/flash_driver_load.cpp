#include "update/capsule/flash_driver_load.h"

#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/flash_driver.h"
#include "resources/build_settings.h"
#include "update/capsule/capsule_flash.h"
#include "update/capsule/image_search.h"

namespace {

bool IsBoardCapsule(const CapsulePrefix &prefix) {
  return CompareMem(&prefix.Guid, &gBoardFirmwareImageCapsuleGuid, sizeof prefix.Guid) == 0;
}

// Every handle's own interface: each driver that installed one is gone.
void RemoveResidentFlashDrivers() {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), nullptr, &count,
                                        handles.out())))
    return;
  UINTN removed = 0;
  for (UINTN i = 0; i < count; ++i) {
    void *driver = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), &driver)))
      continue;
    if (!EFI_ERROR(
            gBS->UninstallProtocolInterface(handles[i], const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), driver)))
      ++removed;
  }
  DebugTrace(0, "Foyer: removed %d resident flash driver(s)\n", static_cast<int>(removed));
}

EFI_STATUS LoadDriverImage(std::span<const UINT8> driver, EFI_HANDLE *image) {
  *image = nullptr;
  const EFI_STATUS status =
      gBS->LoadImage(FALSE, gImageHandle, nullptr, const_cast<UINT8 *>(driver.data()), driver.size(), image);
  if (EFI_ERROR(status) && *image != nullptr) {
    // A refused image is still loaded; it must not stay.
    gBS->UnloadImage(*image);
    *image = nullptr;
  }
  return status;
}

// For a downloaded image: a driver the build lists, or one Secure Boot
// accepts (then already loaded into *image).
bool DownloadedDriverMayRun(std::span<const UINT8> driver, const FlashDriverRules &rules, EFI_HANDLE *image) {
  if (IsTrustedFlashDriver(driver, rules.TrustedDrivers) || IsTrustedFlashDriver(driver, rules.BuiltDrivers))
    return true;
  return SecureBootEnabled() && LoadDriverImage(driver, image) == EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ImageVolumes(std::span<const UINT8> image, std::span<const UINT8> *volumes) {
  *volumes = image;
  const std::optional<CapsulePrefix> prefix = ReadCapsulePrefix(image);
  if (!prefix || !IsBoardCapsule(*prefix) || image.size() <= kCapsulePrefixSize) return EFI_SUCCESS;
  if (prefix->ImageSize > image.size()) return EFI_BAD_BUFFER_SIZE;
  if (prefix->ImageSize != image.size() || prefix->ImageOffset >= image.size()) return EFI_SUCCESS;
  *volumes = image.subspan(prefix->ImageOffset);
  return EFI_SUCCESS;
}

EFI_STATUS LoadFlashDriverWithRules(std::span<const UINT8> image, const FlashDriverRules &rules) {
  std::span<const UINT8> volumes;
  EFI_STATUS status = ImageVolumes(image, &volumes);
  if (EFI_ERROR(status)) return status;
  ImageSearch search(rules.ExtractionGuids);
  FoundSection pe32;
  status = FindSectionByType(volumes, &gFlashDriverFileGuid, SectionType::Pe32, search, &pe32);
  if (EFI_ERROR(status)) return status;

  EFI_HANDLE loaded = nullptr;
  if (rules.Downloaded && !DownloadedDriverMayRun(pe32.Data(), rules, &loaded)) {
    DebugTrace(0, "Foyer: the downloaded image's flash driver is not trusted; nothing started\n");
    return EFI_SECURITY_VIOLATION;
  }
  RemoveResidentFlashDrivers();
  if (loaded == nullptr) {
    status = LoadDriverImage(pe32.Data(), &loaded);
    if (EFI_ERROR(status)) return status;
  }
  status = gBS->StartImage(loaded, nullptr, nullptr);
  DebugTrace(0, "Foyer: started the image's flash driver: %r\n", status);
  return status;
}

EFI_STATUS LoadFlashDriver(void *image, UINTN size, bool downloaded) {
  if (image == nullptr) return EFI_INVALID_PARAMETER;
  FlashDriverRules rules;
  rules.ExtractionGuids = build_settings::kSectionExtractionGuids;
  rules.TrustedDrivers = TrustedFlashDriverDigests();
  rules.BuiltDrivers = BuiltFlashDriverDigests();
  rules.Downloaded = downloaded;
  return LoadFlashDriverWithRules(std::span<const UINT8>(static_cast<const UINT8 *>(image), size), rules);
}
