#include "update/capsule/flash_driver_trust.h"

#include <sha2.h>

#include "platform/memory.h"
#include "platform/services.h"
#include "resources/build_settings.h"

static_assert(kFlashDriverDigestSize == SHA256_DIGEST_LENGTH);

namespace {

constexpr UINT8 kSecureBootOn = 1;

bool Listed(const FlashDriverDigest &digest, std::span<const FlashDriverDigest> list) {
  for (const FlashDriverDigest &entry : list)
    if (CompareMem(entry.data(), digest.data(), digest.size()) == 0) return true;
  return false;
}

}  // namespace

std::span<const FlashDriverDigest> TrustedFlashDriverDigests() { return build_settings::kTrustedFlashDrivers; }

bool IsTrustedFlashDriver(std::span<const UINT8> driver, std::span<const FlashDriverDigest> trusted) {
  SHA2_CTX context;
  SHA256Init(&context);
  SHA256Update(&context, driver.data(), driver.size());
  FlashDriverDigest digest{};
  SHA256Final(digest.data(), &context);
  return Listed(digest, trusted);
}

bool SecureBootEnabled() {
  UINT8 value = 0;
  UINTN size = sizeof value;
  const EFI_STATUS status = gRT->GetVariable(const_cast<CHAR16 *>(u"SecureBoot"),
                                             const_cast<EFI_GUID *>(&gEfiGlobalVariableGuid), nullptr, &size, &value);
  return status == EFI_SUCCESS && size == sizeof value && value == kSecureBootOn;
}
