// The reference board's small protocols, used through the interfaces that
// the driver locates: register reads, SHA-256 digests, the TPM information
// of a board without a TPM and the platform's security state.
#include <cstring>

#include "platform/uefi/protocols/board_policy.h"
#include "reference_board/board_hash/board_hash.h"
#include "reference_board/board_registers/board_registers.h"
#include "tests/engine_util/util_machine_test.h"

EFI_STATUS EFIAPI SecurityStateEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
EFI_STATUS EFIAPI TpmInformationEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

namespace {

class BoardProtocols : public UtilMachineTest {
 protected:
  template <typename Protocol>
  Protocol *Locate(const EFI_GUID &guid) {
    Protocol *protocol = nullptr;
    EXPECT_EQ(BS()->LocateProtocol(&guid, nullptr, reinterpret_cast<void **>(&protocol)), EFI_SUCCESS);
    return protocol;
  }
};

TEST_F(BoardProtocols, RegistersReportNoKnownProcessorKindAndNoOverlay) {
  ASSERT_EQ(BoardRegistersEntry(nullptr, ST()), EFI_SUCCESS);
  auto *registers = Locate<BOARD_REGISTER_PROTOCOL>(gBoardRegisterProtocolGuid);
  ASSERT_NE(registers, nullptr);
  struct Case {
    UINT16 Register;
    EFI_STATUS Status;
    UINT8 Value;
  };
  const Case cases[] = {{0x83B0, EFI_SUCCESS, 0}, {0x1278, EFI_SUCCESS, 1}, {0x8328, EFI_UNSUPPORTED, 0xEE}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Register);
    UINT8 value = 0xEE;
    EXPECT_EQ(registers->ReadRegister(registers, c.Register, &value), c.Status);
    EXPECT_EQ(value, c.Value);
  }
  EXPECT_EQ(registers->ReadRegister(registers, 0x83B0, nullptr), EFI_INVALID_PARAMETER);
}

TEST_F(BoardProtocols, HashGivesTheStandardSha256DigestsAndRefusesOtherAlgorithms) {
  ASSERT_EQ(BoardHashEntry(nullptr, ST()), EFI_SUCCESS);
  auto *hash = Locate<BOARD_HASH_PROTOCOL>(gBoardHashProtocolGuid);
  ASSERT_NE(hash, nullptr);
  // The one-block and empty-message examples of FIPS 180-2.
  struct Case {
    const char *Message;
    UINT8 Digest[kSha256DigestSize];
  };
  const Case cases[] = {
      {"abc", {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40, 0xde, 0x5d, 0xae, 0x22, 0x23,
               0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17, 0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad}},
      {"", {0xe3, 0xb0, 0xc4, 0x42, 0x98, 0xfc, 0x1c, 0x14, 0x9a, 0xfb, 0xf4, 0xc8, 0x99, 0x6f, 0xb9, 0x24,
            0x27, 0xae, 0x41, 0xe4, 0x64, 0x9b, 0x93, 0x4c, 0xa4, 0x95, 0x99, 0x1b, 0x78, 0x52, 0xb8, 0x55}},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       {0x24, 0x8d, 0x6a, 0x61, 0xd2, 0x06, 0x38, 0xb8, 0xe5, 0xc0, 0x26, 0x93, 0x0c, 0x3e, 0x60, 0x39,
        0xa3, 0x3c, 0xe4, 0x59, 0x64, 0xff, 0x21, 0x67, 0xf6, 0xec, 0xed, 0xd4, 0x19, 0xdb, 0x06, 0xc1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Message);
    UINT8 digest[kSha256DigestSize] = {};
    ASSERT_EQ(hash->Hash(&gHashAlgorithmSha256Guid, c.Message, std::strlen(c.Message), digest), EFI_SUCCESS);
    EXPECT_EQ(std::memcmp(digest, c.Digest, sizeof(digest)), 0);
  }
  UINT8 digest[kSha256DigestSize] = {};
  EXPECT_EQ(hash->Hash(&gBoardHashProtocolGuid, "abc", 3, digest), EFI_UNSUPPORTED);
  EXPECT_EQ(hash->Hash(&gHashAlgorithmSha256Guid, nullptr, 3, digest), EFI_INVALID_PARAMETER);
}

TEST_F(BoardProtocols, TpmInformationAndSecurityStateDescribeABoardThatAsksForThePassword) {
  ASSERT_EQ(TpmInformationEntry(nullptr, ST()), EFI_SUCCESS);
  ASSERT_EQ(SecurityStateEntry(nullptr, ST()), EFI_SUCCESS);
  auto *tpm = Locate<TPM_INFORMATION_PROTOCOL>(gTpmInformationProtocolGuid);
  ASSERT_NE(tpm, nullptr);
  ASSERT_NE(tpm->Data, nullptr);
  for (UINTN i = 0; i < kTpmInformationSize; ++i) EXPECT_EQ(tpm->Data[i], 0) << i;

  auto *state = Locate<UINT8>(gPlatformSecurityStateProtocolGuid);
  ASSERT_NE(state, nullptr);
  UINT64 firstWord = 0;
  std::memcpy(&firstWord, state, sizeof(firstWord));
  EXPECT_EQ(firstWord, 0u);  // not waived
  EXPECT_NE(state[69], 1);   // not forced either
}

}  // namespace
