// The host builds no flash driver image, so none is trusted by its digest;
// tests give their own lists.
#include "update/capsule/flash_driver_trust.h"

std::span<const FlashDriverDigest> BuiltFlashDriverDigests() { return {}; }
