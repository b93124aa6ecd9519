#include "engine/core/hook_defaults/secure_boot_keys.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/hook_defaults/signature_lists.h"
#include "engine/core/util/config.h"
#include "engine/core/util/variables.h"
#include "engine/forms/callback_context.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

namespace {

constexpr EFI_GUID kImageSecurityDatabaseGuid = {
    0xD719B2CB, 0x3D3A, 0x4596, {0xA3, 0xBC, 0xDA, 0xD0, 0x0E, 0x67, 0x65, 0x6F}};

struct KeyVariable {
  const CHAR16 *Name;
  const EFI_GUID *Guid;
  const CHAR16 *DefaultName;
  KeyVariableState SecureVarPresent::*State;
};

constexpr KeyVariable kKeyVariables[] = {
    {u"dbx", &kImageSecurityDatabaseGuid, u"dbxDefault", &SecureVarPresent::Dbx},
    {u"dbt", &kImageSecurityDatabaseGuid, u"dbtDefault", &SecureVarPresent::Dbt},
    {u"dbr", &kImageSecurityDatabaseGuid, u"dbrDefault", &SecureVarPresent::Dbr},
    {u"db", &kImageSecurityDatabaseGuid, u"dbDefault", &SecureVarPresent::Db},
    {u"KEK", &gEfiGlobalVariableGuid, u"KEKDefault", &SecureVarPresent::Kek},
    {u"PK", &gEfiGlobalVariableGuid, u"PKDefault", &SecureVarPresent::Pk},
};

constexpr const CHAR16 *kSecureBootModeVariables[] = {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode",
                                                      u"DeployedMode"};

// A list is looked into for certificates only when it can hold a header and
// one signature of some size.
constexpr UINTN kCertificateListMinimum = 76;

// The SHA-256 digests of the reference board's two platform-key
// certificates (reference_board/platform_keys).
constexpr UINT8 kKnownCertificateDigests[2][kSha256DigestSize] = {
    {0x99, 0xB8, 0x62, 0x35, 0x2F, 0xC3, 0x5C, 0xF0, 0x0E, 0x48, 0x41, 0x8F, 0x75, 0x40, 0xB2, 0x99,
     0x55, 0xFB, 0x24, 0xD4, 0x31, 0x61, 0x41, 0xAD, 0x8E, 0x68, 0x69, 0xD6, 0x4B, 0x45, 0x7C, 0x7A},
    {0x34, 0xE8, 0x5F, 0x5D, 0x45, 0xA3, 0xD7, 0xB0, 0xE9, 0x1F, 0x28, 0x05, 0x8B, 0xF9, 0x7D, 0x8B,
     0xB0, 0xD3, 0x45, 0xEB, 0x6A, 0x06, 0x45, 0x11, 0xF1, 0x3F, 0xE1, 0x4D, 0x45, 0x73, 0x0D, 0xB3},
};

struct VariableBytes {
  PoolPtr<UINT8> Buffer;
  UINTN Size = 0;
  std::span<const UINT8> Bytes() const { return {Buffer.get(), Size}; }
};

std::optional<VariableBytes> ReadWhole(const CHAR16 *name, const EFI_GUID *guid) {
  VariableBytes variable;
  variable.Buffer.reset(static_cast<UINT8 *>(ReadVariableAlloc(name, guid, nullptr, &variable.Size)));
  if (!variable.Buffer) return std::nullopt;
  return variable;
}

// Equal to the default when a list of the variable starts with all of the
// default's bytes.
KeyVariableState CompareWithDefault(std::span<const UINT8> variable, std::span<const UINT8> fallback) {
  if (fallback.empty()) return KeyVariableState::Present;
  UINTN offset = 0;
  while (const std::optional<EFI_SIGNATURE_LIST> list = SignatureListAt(variable, offset, kSignatureListMinimum)) {
    if (fallback.size() <= variable.size() - offset &&
        std::equal(fallback.begin(), fallback.end(), variable.begin() + offset))
      return variable.size() > fallback.size() ? KeyVariableState::DefaultAndMore : KeyVariableState::EqualsDefault;
    offset += list->SignatureListSize;
  }
  return KeyVariableState::Present;
}

bool IsKnownDigest(const UINT8 *digest) {
  return std::any_of(std::begin(kKnownCertificateDigests), std::end(kKnownCertificateDigests),
                     [&](const UINT8 *known) { return CompareMem(known, digest, kSha256DigestSize) == 0; });
}

// True when the first signature of an RSA-2048 or X.509 list is one of the
// known certificates.
bool HoldsKnownCertificate(std::span<const UINT8> variable, BOARD_HASH_PROTOCOL *hash) {
  if (hash == nullptr) return false;
  UINTN offset = 0;
  while (const std::optional<EFI_SIGNATURE_LIST> list = SignatureListAt(variable, offset, kCertificateListMinimum)) {
    const std::span<const UINT8> bytes = variable.subspan(offset, list->SignatureListSize);
    offset += list->SignatureListSize;
    if (list->SignatureType != gEfiCertRsa2048Guid && list->SignatureType != gEfiCertX509Guid) continue;
    if (list->SignatureSize <= kSignatureOwnerSize) continue;
    const UINT64 dataOffset = UINT64{sizeof(EFI_SIGNATURE_LIST)} + list->SignatureHeaderSize + kSignatureOwnerSize;
    const UINT64 dataSize = list->SignatureSize - kSignatureOwnerSize;
    if (dataOffset + dataSize > bytes.size()) continue;
    UINT8 digest[kSha256DigestSize] = {};
    if (EFI_ERROR(hash->Hash(&gHashAlgorithmSha256Guid, bytes.data() + dataOffset, dataSize, digest))) continue;
    if (IsKnownDigest(digest)) return true;
  }
  return false;
}

// Fails with the check's error when the variable's lists are not sound.
EFI_STATUS ReadKeyVariableState(const KeyVariable &key, BOARD_HASH_PROTOCOL *hash, KeyVariableState *state) {
  *state = KeyVariableState::Absent;
  const std::optional<VariableBytes> variable = ReadWhole(key.Name, key.Guid);
  if (!variable) return EFI_SUCCESS;
  *state = KeyVariableState::Present;
  // An empty variable fails the check too.
  const EFI_STATUS check = CountSignatures(variable->Buffer.get(), variable->Size, nullptr);
  if (EFI_ERROR(check)) return check;

  if (const std::optional<VariableBytes> fallback = ReadWhole(key.DefaultName, &gEfiGlobalVariableGuid))
    *state = CompareWithDefault(variable->Bytes(), fallback->Bytes());
  if (HoldsKnownCertificate(variable->Bytes(), hash)) *state = KeyVariableState::KnownCertificate;
  return EFI_SUCCESS;
}

}  // namespace

void CheckSecureBootKeys() {
  BOARD_HASH_PROTOCOL *hash = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gBoardHashProtocolGuid, nullptr, reinterpret_cast<void **>(&hash))))
    hash = nullptr;

  SecureVarPresent states{};
  for (const KeyVariable &key : kKeyVariables) {
    if (EFI_ERROR(ReadKeyVariableState(key, hash, &(states.*key.State)))) return;
  }
  gRT->SetVariable(kSecureVarPresentName, &kSecureBootSetupGuid, kVariableBootService, sizeof(states), &states);
  PublishSecureBootState(states);
}

void PublishSecureBootState(const SecureVarPresent &states) {
  InFormCallbackScope inCallback;
  HiiSetBrowserData(sizeof(states), reinterpret_cast<const UINT8 *>(&states), &kSecureBootSetupGuid,
                    kSecureVarPresentName);
  for (const CHAR16 *name : kSecureBootModeVariables) {
    UINT8 value = 0;
    UINTN size = sizeof(value);
    if (EFI_ERROR(gRT->GetVariable(name, &gEfiGlobalVariableGuid, nullptr, &size, &value))) value = 0;
    HiiSetBrowserData(sizeof(value), &value, &gEfiGlobalVariableGuid, name);
  }
}
