// Which flash drivers a downloaded image may bring: an image that came over
// plain HTTP is run only when the SHA-256 of its driver (the PE32 section's
// content) is one the firmware was built with, or when Secure Boot is on
// and the firmware's own image check accepts the driver.
#pragma once

#include <array>
#include <span>

#include "platform/uefi/types.h"

inline constexpr UINTN kFlashDriverDigestSize = 32;
using FlashDriverDigest = std::array<UINT8, kFlashDriverDigestSize>;

// The build settings' list and the digest of the flash driver built with
// this firmware (made when the firmware is built).
std::span<const FlashDriverDigest> TrustedFlashDriverDigests();
std::span<const FlashDriverDigest> BuiltFlashDriverDigests();

bool IsTrustedFlashDriver(std::span<const UINT8> driver, std::span<const FlashDriverDigest> trusted);

// The platform's "SecureBoot" variable reads 1.
bool SecureBootEnabled();
