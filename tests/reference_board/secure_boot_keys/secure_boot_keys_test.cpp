// The board's default secure-boot keys: published once as the "...Default"
// variables, each a sound signature list; a key variable equal to its
// default and one holding the board's platform certificate read so in
// "SecureVarPresent", and a key variable cut short stops the check before
// anything is written. The key page's counts: every list's signatures, and
// none for a variable cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/hook_defaults/secure_boot_keys.h"
#include "engine/core/hook_defaults/signature_lists.h"
#include "tests/engine_util/util_machine_test.h"

EFI_STATUS EFIAPI SecureBootKeysEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);
EFI_STATUS EFIAPI BoardHashEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *);

namespace {

constexpr EFI_GUID kImageSecurityDatabaseGuid = {
    0xD719B2CB, 0x3D3A, 0x4596, {0xA3, 0xBC, 0xDA, 0xD0, 0x0E, 0x67, 0x65, 0x6F}};
constexpr EFI_GUID kSecureKeyCountGuid = {0x9C4E2A61, 0x5B7D, 0x4F38, {0xA1, 0xE6, 0x0D, 0x2B, 0x8C, 0x7F, 0x5E, 0x93}};

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

class BoardSecureBootKeys : public UtilMachineTest {
 protected:
  std::vector<UINT8> Default(std::u16string_view name) { return Stored(name, gEfiGlobalVariableGuid); }
  std::optional<SecureVarPresent> States() {
    std::vector<UINT8> bytes = Stored(kSecureVarPresentName, kSecureBootSetupGuid);
    if (bytes.size() != sizeof(SecureVarPresent)) return std::nullopt;
    SecureVarPresent states{};
    std::memcpy(&states, bytes.data(), sizeof(states));
    return states;
  }
};

TEST_F(BoardSecureBootKeys, TheDefaultsAreSoundListsAndTheKeyVariablesReadByThem) {
  ASSERT_EQ(SecureBootKeysEntry(nullptr, ST()), EFI_SUCCESS);
  struct Expected {
    const char16_t *Name;
    UINTN Signatures;  // in the first list
  };
  for (const Expected &e :
       {Expected{u"PKDefault", 1}, Expected{u"KEKDefault", 1}, Expected{u"dbDefault", 3}, Expected{u"dbxDefault", 1}}) {
    const std::vector<UINT8> list = Default(e.Name);
    UINTN count = 0;
    EXPECT_EQ(CountSignatures(list.data(), list.size(), &count), EFI_SUCCESS) << Narrow(e.Name);
    EXPECT_EQ(count, e.Signatures) << Narrow(e.Name);
    EXPECT_EQ(Machine().GetStore()->Find(e.Name, gEfiGlobalVariableGuid)->Attributes, 6u);
  }
  // A platform that has its own defaults keeps them.
  const std::vector<UINT8> dbDefault = Default(u"dbDefault");
  Machine().GetStore()->Set(u"dbDefault", gEfiGlobalVariableGuid, 6, {1, 2, 3});
  ASSERT_EQ(SecureBootKeysEntry(nullptr, ST()), EFI_SUCCESS);
  EXPECT_EQ(Default(u"dbDefault"), (std::vector<UINT8>{1, 2, 3}));
  Machine().GetStore()->Set(u"dbDefault", gEfiGlobalVariableGuid, 6, dbDefault);

  ASSERT_EQ(BoardHashEntry(nullptr, ST()), EFI_SUCCESS);
  Machine().GetStore()->Set(u"PK", gEfiGlobalVariableGuid, 7, Default(u"PKDefault"));
  Machine().GetStore()->Set(u"db", kImageSecurityDatabaseGuid, 7, dbDefault);
  std::vector<UINT8> dbx = Default(u"dbxDefault");
  dbx.insert(dbx.end(), dbDefault.begin(), dbDefault.end());
  Machine().GetStore()->Set(u"dbx", kImageSecurityDatabaseGuid, 7, dbx);
  CheckSecureBootKeys();
  std::optional<SecureVarPresent> states = States();
  ASSERT_TRUE(states.has_value());
  EXPECT_EQ(states->Pk, KeyVariableState::KnownCertificate);
  EXPECT_EQ(states->Db, KeyVariableState::EqualsDefault);
  EXPECT_EQ(states->Dbx, KeyVariableState::DefaultAndMore);
  EXPECT_EQ(states->Kek, KeyVariableState::Absent);

  // db cut inside its third digest: the check stops and writes nothing.
  Machine().GetStore()->Set(kSecureVarPresentName, kSecureBootSetupGuid, 2, {9, 9, 9, 9, 9, 9});
  Machine().GetStore()->Set(u"db", kImageSecurityDatabaseGuid, 7,
                            std::vector<UINT8>(dbDefault.begin(), dbDefault.begin() + 28 + 2 * 48 + 20));
  CheckSecureBootKeys();
  EXPECT_EQ(Stored(kSecureVarPresentName, kSecureBootSetupGuid), (std::vector<UINT8>{9, 9, 9, 9, 9, 9}));
}

TEST_F(BoardSecureBootKeys, TheKeyPageCountsEveryListsSignaturesAndNoneOfADamagedVariable) {
  ASSERT_EQ(SecureBootKeysEntry(nullptr, ST()), EFI_SUCCESS);
  const std::vector<UINT8> db = Default(u"dbDefault");  // three digests, then a certificate
  const std::vector<UINT8> dbx = Default(u"dbxDefault");
  Machine().GetStore()->Set(u"PK", gEfiGlobalVariableGuid, 7, Default(u"PKDefault"));
  Machine().GetStore()->Set(u"db", kImageSecurityDatabaseGuid, 7, db);
  // The revoked list cut inside its one digest.
  Machine().GetStore()->Set(u"dbx", kImageSecurityDatabaseGuid, 7, std::vector<UINT8>(dbx.begin(), dbx.end() - 1));
  ASSERT_EQ(SecureBootKeysEntry(nullptr, ST()), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"SecureKeyCount", kSecureKeyCountGuid), (std::vector<UINT8>{1, 0, 0, 0, 4, 0, 0, 0}));

  // Every cut of db: the whole list counts, or nothing.
  for (size_t size = 1; size < db.size(); ++size) {
    Machine().GetStore()->Set(u"db", kImageSecurityDatabaseGuid, 7,
                              std::vector<UINT8>(db.begin(), db.begin() + static_cast<std::ptrdiff_t>(size)));
    ASSERT_EQ(SecureBootKeysEntry(nullptr, ST()), EFI_SUCCESS);
    const std::vector<UINT8> counts = Stored(u"SecureKeyCount", kSecureKeyCountGuid);
    ASSERT_EQ(counts.size(), 8u);
    const UINT8 expected = size == 28 + 3 * 48 ? 3 : 0;  // the digest list whole, the certificate list not begun
    EXPECT_EQ(counts[4], expected) << size;
  }
}

}  // namespace
