// The probe carries no flash driver of its own build and writes no image,
// so it trusts no driver by the build's digests.
#include "update/capsule/flash_driver_trust.h"

std::span<const FlashDriverDigest> BuiltFlashDriverDigests() { return {}; }
