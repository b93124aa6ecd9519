// The overclock percentage under the POST logo: the processor kind from the
// board's controller, the P-state 0 frequency read the way each kind keeps
// it, and no percentage (nor any model-specific register read) for a kind
// the engine does not know or a reference clock of 0.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/post_cpu_info.h"
#include "engine/core/post_overlays.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"
#include "tests/firmware/firmware_test.h"

namespace {

constexpr UINT32 kPState0Msr = 0xC0010064;
constexpr UINT16 kDivisorRegister = 0x8328;
constexpr UINT16 kMultiplierRegister = 0x8330;

std::map<UINT16, UINT8> gRegisters;

EFI_STATUS EFIAPI ReadRegister(BOARD_REGISTER_PROTOCOL *, UINT16 reg, UINT8 *value) {
  auto found = gRegisters.find(reg);
  if (found == gRegisters.end()) return EFI_UNSUPPORTED;
  *value = found->second;
  return EFI_SUCCESS;
}

class Overclock : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = ST();
    gBS = BS();
    gRT = RT();
    gRegisters.clear();
    gCpuInfoOps = {};
  }
  void InstallBoardRegisters() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gBoardRegisterProtocolGuid, EFI_NATIVE_INTERFACE, &protocol_),
              EFI_SUCCESS);
  }
  // The overclocking settings with the clock scale at offset 2.
  static std::vector<UINT8> Settings(UINT32 scale) {
    std::vector<UINT8> settings(64, 0);
    for (int i = 0; i < 4; ++i) settings[2 + i] = static_cast<UINT8>(scale >> (8 * i));
    return settings;
  }

  BOARD_REGISTER_PROTOCOL protocol_{nullptr, ReadRegister};
};

// Frequencies from the processor's P-state 0 register, as its documentation
// gives them for these field values.
TEST_F(Overclock, EachKindReadsItsPState0FrequencyFromItsOwnFields) {
  struct Case {
    const char *Name;
    UINT8 KindRegister;
    UINT64 Msr;
    BoardCpuKind Kind;
    UINT8 Flag;
    UINT64 Megahertz;
  };
  const Case cases[] = {
      {"kind 1: fid 20, did 1", 0x01, 20 | 1 << 6, BoardCpuKind::Kind1, 0, 1800},
      {"kind 2: fid 0x90, did 8", 0x82, 0x90 | 8 << 8, BoardCpuKind::Kind2, 1, 3600},
      {"kind 3: fid 0x90, did 8", 0x03, 0x90 | 8 << 8 | UINT64{0xFF} << 32, BoardCpuKind::Kind3, 0, 3600},
      {"kind 3: divisor 0", 0x03, 0x90, BoardCpuKind::Kind3, 0, 0},
  };
  InstallBoardRegisters();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    gRegisters[kBoardRegisterProcessorKind] = c.KindRegister;
    Machine().Hardware().AddMsr(kPState0Msr, c.Msr);
    CpuInfoOps ops;
    ASSERT_TRUE(SetUpCpuInfoOps(&ops));
    EXPECT_EQ(ops.Kind, c.Kind);
    EXPECT_EQ(ops.Flag, c.Flag);
    ASSERT_NE(ops.GetP0CoreFrequency, nullptr);
    EXPECT_EQ(ops.GetP0CoreFrequency(), c.Megahertz);
  }
}

TEST_F(Overclock, PercentComesFromTheReferenceClockAndTheScaledPState0Frequency) {
  struct Case {
    const char *Name;
    UINT8 Kind;
    UINT8 Divisor;
    UINT8 Multiplier;
    UINT64 Msr;
    UINT32 Scale;
    UINT32 Percent;
  };
  const Case cases[] = {
      // Reference (16 + 16) x 100 / 2^5 = 100, so 1 000 000 after scaling;
      // 1800 MHz x 60000 / 100 = 1 080 000 is 8 % above it.
      {"kind 1 above", 1, 5, 16, 20 | 1 << 6, 60000, 8},
      // Reference 1 x 200 / 1 = 200 (2 000 000); 3600 x 75000 / 100 =
      // 2 700 000 is 35 % above.
      {"kind 2 above", 2, 1, 1, 0x90 | 8 << 8, 75000, 35},
      {"kind 3 at the reference", 3, 1, 1, 0x90 | 8 << 8, 55555, 0},
      // A scale of 0 divides by 10000 instead, and 0 times anything is 0.
      {"no scale", 2, 1, 1, 0x90 | 8 << 8, 0, 0},
  };
  InstallBoardRegisters();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    gRegisters = {
        {kBoardRegisterProcessorKind, c.Kind}, {kDivisorRegister, c.Divisor}, {kMultiplierRegister, c.Multiplier}};
    Machine().Hardware().AddMsr(kPState0Msr, c.Msr);
    const std::vector<UINT8> settings = Settings(c.Scale);
    EXPECT_EQ(ReadOverclockPercent(settings.data(), settings.size()), c.Percent);
  }
}

// The processor has no P-state register here: any read of it would fault,
// which the simulated board reports as a broken rule.
TEST_F(Overclock, UnknownKindsAndAZeroReferenceGiveNoPercentAndReadNoProcessorRegister) {
  struct Case {
    const char *Name;
    bool Board;
    UINT8 Kind;
    UINT8 Divisor;
    UINT8 Multiplier;
  };
  const Case cases[] = {
      {"no board registers", false, 2, 1, 1},
      {"kind 0", true, 0, 1, 1},
      {"kind 4", true, 4, 1, 1},
      {"kind 15", true, 0xFF, 1, 1},
      {"kind 2 with divisor 0", true, 2, 0, 50},
      {"kind 3 with multiplier 0", true, 3, 4, 0},
      {"kind 1 with a reference below 1 MHz", true, 1, 31, 200},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Board && Machine().HandlesWith(gBoardRegisterProtocolGuid).empty()) InstallBoardRegisters();
    gRegisters = {
        {kBoardRegisterProcessorKind, c.Kind}, {kDivisorRegister, c.Divisor}, {kMultiplierRegister, c.Multiplier}};
    const std::vector<UINT8> settings = Settings(10000);
    EXPECT_EQ(ReadOverclockPercent(settings.data(), settings.size()), 0u);
  }
  EXPECT_TRUE(Machine().Hardware().Unclaimed().empty());
}

}  // namespace
