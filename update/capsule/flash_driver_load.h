// Starting the flash driver an image carries, with the rules that decide
// whether it may run; LoadFlashDriver (capsule_flash.h) applies the
// firmware's own rules.
#pragma once

#include <span>

#include "update/capsule/flash_driver_trust.h"

struct FlashDriverRules {
  // GUID-defined section formats that may be handed to the firmware.
  std::span<const EFI_GUID> ExtractionGuids;
  // For a downloaded image: the digests of the drivers it may carry.
  std::span<const FlashDriverDigest> TrustedDrivers;
  std::span<const FlashDriverDigest> BuiltDrivers;
  bool Downloaded = false;
};

EFI_STATUS LoadFlashDriverWithRules(std::span<const UINT8> image, const FlashDriverRules &rules);

// Where the firmware volumes of an image begin: after its capsule header
// when it has one declaring exactly its size. EFI_BAD_BUFFER_SIZE when the
// header declares more than there is; a header declaring less is no
// header (the image is searched from its start).
EFI_STATUS ImageVolumes(std::span<const UINT8> image, std::span<const UINT8> *volumes);
