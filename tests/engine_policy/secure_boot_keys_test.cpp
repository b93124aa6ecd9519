// The key-variable states of "SecureVarPresent": present, equal to the
// default or more, holding one of the board's platform certificates, with
// lists that lie about their sizes and variables that fail the list check.
#include "engine/core/hook_defaults/secure_boot_keys.h"

#include <sha2.h>

#include <fstream>
#include <iterator>

#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/hook_defaults/signature_lists.h"
#include "platform/uefi/protocols/board_policy.h"
#include "tests/engine_policy/policy_test.h"

namespace {

constexpr EFI_GUID kImageSecurityDatabaseGuid = {
    0xD719B2CB, 0x3D3A, 0x4596, {0xA3, 0xBC, 0xDA, 0xD0, 0x0E, 0x67, 0x65, 0x6F}};
constexpr EFI_GUID kSha256CertGuid = {0xC1C41626, 0x504C, 0x4092, {0xAC, 0xA9, 0x41, 0xF9, 0x36, 0x93, 0x43, 0x28}};
constexpr EFI_GUID kOwner = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
constexpr EFI_GUID kUnknownType = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};

std::vector<UINT8> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Append(std::vector<UINT8> &out, const void *data, size_t size) {
  const auto *bytes = static_cast<const UINT8 *>(data);
  out.insert(out.end(), bytes, bytes + size);
}

struct ListShape {
  EFI_GUID Type = gEfiCertX509Guid;
  UINT32 HeaderSize = 0;
  std::optional<UINT32> SignatureSize;  // default: the real one
  std::optional<UINT32> ListSize;
};

// One signature list holding each of the payloads as a signature.
std::vector<UINT8> List(std::vector<std::vector<UINT8>> payloads, ListShape shape = {}) {
  const UINT32 signatureSize = static_cast<UINT32>(sizeof(EFI_GUID) + payloads.at(0).size());
  std::vector<UINT8> body(shape.HeaderSize, 0);
  for (const std::vector<UINT8> &payload : payloads) {
    Append(body, &kOwner, sizeof(kOwner));
    Append(body, payload.data(), payload.size());
  }
  EFI_SIGNATURE_LIST header{shape.Type, shape.ListSize.value_or(static_cast<UINT32>(28 + body.size())),
                            shape.HeaderSize, shape.SignatureSize.value_or(signatureSize)};
  std::vector<UINT8> out;
  Append(out, &header, sizeof(header));
  Append(out, body.data(), body.size());
  return out;
}

std::vector<UINT8> operator+(std::vector<UINT8> a, const std::vector<UINT8> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct StandInHash {
  BOARD_HASH_PROTOCOL Protocol{Hash};
  static inline int Calls = 0;
  static EFI_STATUS EFIAPI Hash(const EFI_GUID *algorithm, const void *data, UINTN size, UINT8 *digest) {
    ++Calls;
    if (*algorithm != gHashAlgorithmSha256Guid) return EFI_UNSUPPORTED;
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, static_cast<const UINT8 *>(data), size);
    SHA256Final(digest, &context);
    return EFI_SUCCESS;
  }
};

class SecureBootKeys : public PolicyTest {
 protected:
  void SetUp() override {
    PolicyTest::SetUp();
    StandInHash::Calls = 0;
  }
  void WithHash() { Install(gBoardHashProtocolGuid, &hash_.Protocol); }
  void Key(std::u16string_view name, std::vector<UINT8> value) {
    const bool global = name == u"KEK" || name == u"PK" || name.ends_with(u"Default");
    Put(name, global ? gEfiGlobalVariableGuid : kImageSecurityDatabaseGuid, std::move(value));
  }
  std::vector<UINT8> States() { return Stored(kSecureVarPresentName, kSecureBootSetupGuid); }

  StandInHash hash_;
  std::vector<UINT8> keyA_ = ReadFile(FOYER_PLATFORM_KEY_A);
  std::vector<UINT8> keyB_ = ReadFile(FOYER_PLATFORM_KEY_B);
  std::vector<UINT8> other_ = std::vector<UINT8>(48, 0x5A);
};

TEST_F(SecureBootKeys, EachKeyVariableGetsItsState) {
  ASSERT_GT(keyA_.size(), 100u);
  WithHash();
  const std::vector<UINT8> hashes = List({std::vector<UINT8>(32, 1), std::vector<UINT8>(32, 2)}, {kSha256CertGuid});
  Key(u"dbt", List({other_}));          // present
  Key(u"db", hashes + List({other_}));  // its default and more
  Key(u"dbDefault", hashes);
  Key(u"KEK", List({other_}) + List({keyB_}));  // a platform certificate
  Key(u"PK", List({other_}));                   // its default
  Key(u"PKDefault", List({other_}));
  CheckSecureBootKeys();

  const sim::StoredVariable *states = Find(kSecureVarPresentName, kSecureBootSetupGuid);
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(states->Attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);
  // dbx, dbt, dbr, db, KEK, PK
  EXPECT_EQ(states->Data, (std::vector<UINT8>{0, 1, 0, 3, 4, 2}));
}

TEST_F(SecureBootKeys, PlatformCertificateIsFoundInRsaAndX509ListsOnly) {
  WithHash();
  Key(u"db", List({keyA_}));
  Key(u"dbt", List({keyA_}, {gEfiCertRsa2048Guid}));
  Key(u"dbr", List({keyA_}, {kSha256CertGuid}));
  CheckSecureBootKeys();
  EXPECT_EQ(States(), (std::vector<UINT8>{0, 4, 1, 4, 0, 0}));
}

TEST_F(SecureBootKeys, WithoutTheBoardsHashingNoCertificateIsRecognised) {
  Key(u"PK", List({keyA_}));
  CheckSecureBootKeys();
  EXPECT_EQ(States(), (std::vector<UINT8>{0, 0, 0, 0, 0, 1}));
}

TEST_F(SecureBootKeys, SizesThatReachPastTheVariableAreNotFollowed) {
  WithHash();
  // A signature longer than its list, a signature of no data, and a
  // default that is longer than the variable it is compared with.
  Key(u"db", List({keyA_}, {.SignatureSize = 5000}));
  Key(u"dbt", List({std::vector<UINT8>(60, 7)}, {.SignatureSize = 16}));
  Key(u"KEK", List({other_}));
  Key(u"KEKDefault", List({other_}) + List({other_}));
  CheckSecureBootKeys();
  EXPECT_EQ(States(), (std::vector<UINT8>{0, 1, 0, 1, 1, 0}));
  EXPECT_EQ(StandInHash::Calls, 1);  // only KEK's sound list
}

TEST_F(SecureBootKeys, VariableThatFailsTheListCheckWritesNothing) {
  for (const std::vector<UINT8> &bad :
       {List({keyA_}, {.HeaderSize = 4}), List({keyA_}, {.Type = kUnknownType}), List({keyA_}, {.SignatureSize = 0})}) {
    Key(u"db", bad);
    CheckSecureBootKeys();
    EXPECT_EQ(Find(kSecureVarPresentName, kSecureBootSetupGuid), nullptr);
  }
}

TEST(SignatureLists, CountAndRefusal) {
  const std::vector<UINT8> three =
      List({std::vector<UINT8>(32, 1), std::vector<UINT8>(32, 2), std::vector<UINT8>(32, 3)}, {kSha256CertGuid});
  ASSERT_EQ(three.size(), 28u + 3 * 48);
  UINTN count = 0;
  EXPECT_EQ(CountSignatures(three.data(), three.size(), &count), EFI_SUCCESS);
  EXPECT_EQ(count, 3u);

  const std::vector<UINT8> small = List({std::vector<UINT8>(1, 0)});  // 45 bytes: the smallest list
  EXPECT_EQ(CountSignatures(small.data(), small.size(), nullptr), EFI_SUCCESS);
  const std::vector<UINT8> tooSmall = List({std::vector<UINT8>(0)});
  struct Refused {
    const char *What;
    std::vector<UINT8> Bytes;
  };
  const Refused refused[] = {
      {"header size 4", List({std::vector<UINT8>(32, 1)}, {kSha256CertGuid, 4})},
      {"unknown type", List({std::vector<UINT8>(32, 1)}, {kUnknownType})},
      {"signature size 0", List({std::vector<UINT8>(32, 1)}, {.SignatureSize = 0})},
      {"list below 45 bytes", tooSmall},
      {"nothing", {}},
      {"a list longer than the buffer", List({std::vector<UINT8>(32, 1)}, {.ListSize = 500})},
  };
  for (const Refused &r : refused) {
    SCOPED_TRACE(r.What);
    EXPECT_EQ(CountSignatures(r.Bytes.data(), r.Bytes.size(), nullptr), EFI_SECURITY_VIOLATION);
  }
  EXPECT_EQ(CountSignatures(nullptr, 10, nullptr), EFI_SECURITY_VIOLATION);
  std::vector<UINT8> huge(0x20001, 0);
  EXPECT_EQ(CountSignatures(huge.data(), huge.size(), nullptr), EFI_SECURITY_VIOLATION);
}

}  // namespace
