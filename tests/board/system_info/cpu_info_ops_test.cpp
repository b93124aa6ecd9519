// The processor operations of each kind against simulated registers: the
// board's kind register, the P-state and limit MSRs, the upper CMOS bank,
// the system-management network behind its index/data pair, the DRAM
// controllers of device 0x18 selected through D18F1x10C, and the PCD that
// pins the base clock.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/post_cpu_info.h"
#include "engine/core/post_overlays.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"
#include "platform/uefi/protocols/pcd.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

// P-state n sits at this address plus n, so + 2 is P-state 2.
constexpr UINT32 kPState0Msr = 0xC0010064;
constexpr UINT32 kLimitsMsr = 0xC0010071;

// Globals because the callbacks are free functions. They are read at call time, so a test can
// switch kinds after Install, and they keep their value until something sets them again.
UINT8 gKindRegister = 0;
UINT8 gPcd29 = 0;

EFI_STATUS EFIAPI ReadRegister(BOARD_REGISTER_PROTOCOL *, UINT16 reg, UINT8 *value) {
  if (reg != kBoardRegisterProcessorKind) return EFI_UNSUPPORTED;
  *value = gKindRegister;
  return EFI_SUCCESS;
}
BOARD_REGISTER_PROTOCOL gBoardRegisters = {nullptr, ReadRegister};

// Tokens other than 29 read 0xEE, so asking for the wrong one gives neither the 0 nor the 1 that
// the tests put in gPcd29.
UINT8 EFIAPI Get8(UINTN token) { return token == 29 ? gPcd29 : 0xEE; }
PCD_PROTOCOL gPcd = {nullptr, Get8};

// The registers of a board around one processor.
class SimulatedProcessor : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    sim::SimulatedHardware &hw = Machine().Hardware();
    // Port 0x72 takes the index and 0x73 the data: after 0x66 is written to the first, the second
    // reads cmos_[0x66]. The cast to UINT8 keeps the index inside the 256 bytes.
    hw.AddPorts(0x72, 2,
                {[this](UINT64 port, UINT8) -> UINT32 { return port == 0x72 ? cmosIndex_ : cmos_[cmosIndex_]; },
                 [this](UINT64 port, UINT8, UINT32 value) {
                   if (port == 0x72)
                     cmosIndex_ = static_cast<UINT8>(value);
                   else
                     cmos_[cmosIndex_] = static_cast<UINT8>(value);
                 }});
    // The same pairing in memory, index at B8 and data at BC. An address that no test filled reads
    // 0, because operator[] adds it, and data writes are dropped.
    hw.AddMmio(0xF80000B8, 8,
               {[this](UINT64 address, UINT8) -> UINT32 { return address == 0xF80000BC ? smn_[smnIndex_] : smnIndex_; },
                [this](UINT64 address, UINT8, UINT32 value) {
                  if (address == 0xF80000B8) smnIndex_ = value;
                }});
    // PCI configuration space mapped from 0xF8000000: device 0x18 << 15 is 0xC0000, function 1 <<
    // 12 is 0x1000, and register 0x10C completes 0xF80C110C. The next two registers belong to
    // functions 2 and 5. Bit 0 of the select value picks the controller, so it must be written
    // before function 2 is read.
    hw.AddMmio(0xF80C110C, 4,
               {[this](UINT64, UINT8) -> UINT32 { return controllerSelect_; },
                [this](UINT64, UINT8, UINT32 value) { controllerSelect_ = value; }});
    hw.AddMmio(0xF80C2094, 4, {[this](UINT64, UINT8) -> UINT32 { return dramHigh_[controllerSelect_ & 1]; }, {}});
    hw.AddMmio(0xF80C5160, 4, {[this](UINT64, UINT8) -> UINT32 { return voltageRegister_; }, {}});
  }

  void Install(UINT8 kindRegister, bool withPcd = true) {
    gKindRegister = kindRegister;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&handle, &gBoardRegisterProtocolGuid, EFI_NATIVE_INTERFACE, &gBoardRegisters),
        EFI_SUCCESS);
    if (!withPcd) return;
    handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gPcdProtocolGuid, EFI_NATIVE_INTERFACE, &gPcd), EFI_SUCCESS);
  }

  CpuInfoOps Ops() {
    CpuInfoOps ops;
    EXPECT_TRUE(SetUpCpuInfoOps(&ops));
    return ops;
  }

  UINT8 cmosIndex_ = 0;
  UINT8 cmos_[256] = {};
  UINT32 smnIndex_ = 0;
  std::map<UINT32, UINT32> smn_;
  UINT32 controllerSelect_ = 0x12345677;  // other bits must survive
  UINT32 dramHigh_[2] = {};
  UINT32 voltageRegister_ = 0;
};

// The low four bits are the kind and bit 7 the flag: 0x82 is kind 2 with flag 1.
TEST_F(SimulatedProcessor, EveryKindFillsEveryOperationAndKeepsItsFlag) {
  Install(0x01);
  for (UINT8 reg : {0x01, 0x82, 0x03}) {
    SCOPED_TRACE(reg);
    gKindRegister = reg;
    const CpuInfoOps ops = Ops();
    EXPECT_EQ(static_cast<UINT8>(ops.Kind), reg & 0x0F);
    EXPECT_EQ(ops.Flag, reg >> 7);
    // An operation added to CpuInfoOps has to be listed here as well, or its null check is
    // missing.
    const void *operations[] = {reinterpret_cast<const void *>(ops.GetMaxCoreFrequency),
                                reinterpret_cast<const void *>(ops.GetMinCoreFrequency),
                                reinterpret_cast<const void *>(ops.GetSavedCoreFrequency),
                                reinterpret_cast<const void *>(ops.GetP0CoreFrequency),
                                reinterpret_cast<const void *>(ops.GetFrequencyStep),
                                reinterpret_cast<const void *>(ops.GetBaseClockValue),
                                reinterpret_cast<const void *>(ops.GetMemoryDataRate),
                                reinterpret_cast<const void *>(ops.GetCoreVoltage),
                                reinterpret_cast<const void *>(ops.GetMemoryRateByCode),
                                reinterpret_cast<const void *>(ops.ReadPStateFields),
                                reinterpret_cast<const void *>(ops.GetPStateFrequency),
                                reinterpret_cast<const void *>(ops.QueryFeature),
                                reinterpret_cast<const void *>(ops.FrequencyFromFidDid),
                                reinterpret_cast<const void *>(ops.MemoryCodeFromRate)};
    for (const void *operation : operations) EXPECT_NE(operation, nullptr);
  }
}

// The frequency is (fid + 16) * 100 MHz shifted right by did: fid 20 gives 3600, and did 1 halves
// it to 1800. The minimum of 1600 is what fid 0 gives.
TEST_F(SimulatedProcessor, Kind1ReadsItsFrequenciesFromOffsetIdsAndPowerOfTwoDivisors) {
  Install(0x01);
  // P-state 0: fid 20, did 1 -> 1800 MHz; P-state 2: fid 8, did 0, vid
  // 0x5A -> 2400 MHz.
  Machine().Hardware().AddMsr(kPState0Msr, 20 | 1 << 6);
  Machine().Hardware().AddMsr(kPState0Msr + 2, 8 | 0x5A << 9);
  Machine().Hardware().AddMsr(kLimitsMsr, UINT64{45} << 49);
  const CpuInfoOps ops = Ops();
  EXPECT_EQ(ops.GetP0CoreFrequency(), 1800u);
  EXPECT_EQ(ops.GetPStateFrequency(2), 2400u);
  // did starts at 9 so that a written 0 can be told from an untouched variable.
  UINT8 fid = 0, did = 9, vid = 0;
  ops.ReadPStateFields(&fid, &did, &vid, 2);
  EXPECT_EQ(fid, 8);
  EXPECT_EQ(did, 0);
  EXPECT_EQ(vid, 0x5A);
  ops.ReadPStateFields(&fid, &did, nullptr, 0);
  EXPECT_EQ(fid, 20);
  EXPECT_EQ(did, 1);
  EXPECT_EQ(ops.GetMaxCoreFrequency(), 4500u);
  EXPECT_EQ(ops.GetMinCoreFrequency(), 1600u);
  EXPECT_EQ(ops.GetFrequencyStep(), 100u);
  EXPECT_EQ(ops.GetSavedCoreFrequency(), 0u);
  EXPECT_EQ(ops.FrequencyFromFidDid(20, 2), 900u);
  // An unlimited part reports no maximum id.
  Machine().Hardware().AddMsr(kLimitsMsr, 0xFFFF);
  // The maximum id lies from bit 49 up, where 45 gave 4500 MHz. 0xFFFF sets just the low 16 bits,
  // so the id is 0 and the result is 63 * 100.
  EXPECT_EQ(ops.GetMaxCoreFrequency(), 6300u);
}

// The frequency is fid / did * 200 MHz: 0x90 is 144, and 144 / 8 * 200 gives 3600. The maximum of
// 6375 is fid 255 at divisor 8. A divisor of 0 yields 0 instead of a division.
TEST_F(SimulatedProcessor, Kinds2And3ReadTheirFrequenciesFromPlainDivisors) {
  Install(0x02);
  Machine().Hardware().AddMsr(kPState0Msr, 0x90 | 8 << 8 | UINT64{0x33} << 14);
  Machine().Hardware().AddMsr(kPState0Msr + 1, 0x90);  // divisor 0
  // The saved fid, with its divisor in the next line: 126 / 6 * 200 gives the 4200 MHz that kind 2
  // returns.
  cmos_[0x66] = 0x7E;
  cmos_[0x65] = 6;
  for (UINT8 kind : {2, 3}) {
    SCOPED_TRACE(kind);
    gKindRegister = kind;
    const CpuInfoOps ops = Ops();
    EXPECT_EQ(ops.GetP0CoreFrequency(), 3600u);
    EXPECT_EQ(ops.GetPStateFrequency(1), 0u);
    UINT8 fid = 0, did = 0, vid = 0;
    ops.ReadPStateFields(&fid, &did, &vid, 0);
    EXPECT_EQ(fid, 0x90);
    EXPECT_EQ(did, 8);
    EXPECT_EQ(vid, 0x33);
    EXPECT_EQ(ops.GetMaxCoreFrequency(), 6375u);
    EXPECT_EQ(ops.GetMinCoreFrequency(), 2300u);
    EXPECT_EQ(ops.GetFrequencyStep(), 25u);
    EXPECT_EQ(ops.FrequencyFromFidDid(0x7E, 6), 4200u);
    EXPECT_EQ(ops.FrequencyFromFidDid(0x7E, 0), 0u);
    // Only kind 2 keeps the frequency it set in the upper CMOS bank.
    EXPECT_EQ(ops.GetSavedCoreFrequency(), kind == 2 ? 4200u : 0u);
    UINT8 present = 9;
    EXPECT_FALSE(ops.QueryFeature(&present));
    EXPECT_EQ(present, 0);
  }
}

// The voltage id counts down from 248 in steps of 625: bits 16-10 = 88
// and bit 21 set leave 159 steps.
TEST_F(SimulatedProcessor, CoreVoltageComesFromThePowerControllerExceptOnKind3) {
  // 248 - 88 - 1 leaves 159 steps, or 99375. The low ten bits are set too and do not enter the
  // result.
  voltageRegister_ = 1u << 21 | 88u << 10 | 0x3FF;
  Install(0x01);
  for (UINT8 kind : {1, 2, 3}) {
    SCOPED_TRACE(kind);
    gKindRegister = kind;
    EXPECT_EQ(Ops().GetCoreVoltage(), kind == 3 ? 0u : 159u * 625u);
  }
}

// For kinds 2 and 3 the code is the low seven bits, in steps of 2000 / 3: 0x2A is 42 and gives
// 28000, ten times the data rate at 100 MHz. The value 0x80 holds code 0, so channel 0 is used. A
// code in no row falls back to 13333 with index 3.
TEST_F(SimulatedProcessor, MemoryRatesFollowEachKindsCodeTable) {
  Install(0x02);
  struct Case {
    const char *Name;
    UINT8 Kind;
    UINT32 Channel1;  // kinds 2/3: SMN 0x50200
    UINT32 Channel0;  // SMN 0x150200
    UINT32 Dram0;     // kind 1: D18F2x94 of each controller
    UINT32 Dram1;
    UINT64 Rate;
    UINT8 Index;
  };
  const Case cases[] = {
      {"code 0x2A", 2, 0xFF80 | 0x2A, 0, 0, 0, 28000, 8},
      {"channel 0 when channel 1 has none", 3, 0x80, 63, 0, 0, 42000, 29},
      {"first row", 3, 20, 0, 0, 0, 13333, 1},
      {"code in no row", 2, 0x15, 0, 0, 0, 13333, 3},
      {"kind 1: both controllers' codes", 1, 0, 0, 0xFFFF0010, 0x02, 16000, 4},
      {"kind 1: last row", 1, 0, 0, 0x1F, 0, 24000, 7},
      {"kind 1: code in no row", 1, 0, 0, 0x01, 0, 13333, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    gKindRegister = c.Kind;
    smn_[0x50200] = c.Channel1;
    smn_[0x150200] = c.Channel0;
    dramHigh_[0] = c.Dram0;
    dramHigh_[1] = c.Dram1;
    const CpuInfoOps ops = Ops();
    UINT8 index = 0;
    EXPECT_EQ(ops.GetMemoryRateByCode(&index), c.Rate);
    EXPECT_EQ(index, c.Index);
    EXPECT_EQ(ops.GetMemoryRateByCode(nullptr), c.Rate);
    // The memory rate at a 101.2 MHz base clock.
    const BaseClockSetting setting = {2, 1012000};
    // The clock counts in units of 100 Hz: 1012000 * 28000 / 10000000 gives 2833 after truncation.
    EXPECT_EQ(ops.GetMemoryDataRate(&setting), 1012000 * c.Rate / 10000000);
    // Kind 1 leaves controller 0 selected and the other select bits alone.
    EXPECT_EQ(controllerSelect_, c.Kind == 1 ? 0x12345670u : 0x12345677u);
    // Kind 1 cleared the low three bits, and the next case has to start from the full value again.
    controllerSelect_ = 0x12345677;
  }
  gKindRegister = 3;
  // A clock of 0 in mode 2 counts as the standard 1000000, so code 40 yields 2666.
  const BaseClockSetting standard = {2, 0};
  smn_[0x50200] = 40;
  EXPECT_EQ(Ops().GetMemoryDataRate(&standard), 2666u);
}

// Kinds 2 and 3 round up to the next code: 41334 lies just above code 62's 41333 and gets 63. A
// rate under the table, 13000, gets its first code 20, and 50000, past its end, gets 0. Kind 1
// replaces the low byte: 8000 is 0x1F40 and becomes 0x1F01, while an unknown rate gets code 7.
TEST_F(SimulatedProcessor, MemoryCodesFromRates) {
  Install(0x02);
  struct Case {
    UINT8 Kind;
    UINT16 Rate;
    UINT16 Code;
  };
  const Case cases[] = {
      {2, 30000, 45},
      {3, 13333, 20},
      {2, 13000, 20},
      {2, 41334, 63},
      {2, 50000, 0},
      // Kind 1 matches exact rates and keeps the argument's upper byte.
      {1, 8000, 0x1F01},
      {1, 21333, 0x5306},
      {1, 24000, 0x5D07},
      {1, 12345, 0x3007},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Rate);
    gKindRegister = c.Kind;
    EXPECT_EQ(Ops().MemoryCodeFromRate(c.Rate), c.Code);
  }
}

// Mode 2 takes the given clock, mode 0 gives 1006000 whatever the clock, and modes 1 and 3 give
// the standard 1000000. With PCD 29 at 1, modes 0 and 2 give 1000000 as well.
TEST_F(SimulatedProcessor, BaseClockFollowsTheModeAndThePinnedStandardClock) {
  Install(0x03);
  struct Case {
    UINT16 Mode;
    UINT32 Clock;
    UINT8 Pcd29;
    UINT64 Value;
  };
  const Case cases[] = {
      {0, 1012000, 1, 1000000}, {0, 1012000, 0, 1006000}, {3, 1012000, 0, 1000000},
      {2, 1012000, 0, 1012000}, {2, 1012000, 1, 1000000}, {1, 0, 0, 1000000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Mode * 10 + c.Pcd29);
    gPcd29 = c.Pcd29;
    const BaseClockSetting setting = {c.Mode, c.Clock};
    EXPECT_EQ(Ops().GetBaseClockValue(&setting), c.Value);
  }
}

// The first word must hold 65 in its top seven bits and the second 0x47 in its low seven; the
// first case also sets other bits, which are ignored. The remaining two cases get one word wrong
// at a time.
TEST_F(SimulatedProcessor, Kind1FeatureNeedsBothIdentificationWords) {
  Install(0x01);
  struct Case {
    UINT32 Id;
    UINT32 Revision;
    bool Present;
  };
  const Case cases[] = {
      {65u << 25 | 0x1FFFFFF, 0xFF80 | 0x47, true},
      {64u << 25, 0x47, false},
      {65u << 25, 0x46, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Id);
    smn_[0xC0016128] = c.Id;
    smn_[0xC001612C] = c.Revision;
    UINT8 present = 9;
    EXPECT_EQ(Ops().QueryFeature(&present), c.Present);
    EXPECT_EQ(present, c.Present ? 1 : 0);
  }
}

// A kind the board's register does not name, or no register protocol at
// all, leaves the table clear and the overclock percentage at 0 without a
// processor register read (the simulated board reports any such read).
TEST_F(SimulatedProcessor, UnknownKindsGetNoOperationsAndNoPercent) {
  std::vector<UINT8> settings(64, 0);
  settings[2] = 0x60;
  CpuInfoOps ops;
  // This is the failure without a register protocol, so it has to run before Install.
  EXPECT_FALSE(SetUpCpuInfoOps(&ops));
  EXPECT_EQ(ReadOverclockPercent(settings.data(), settings.size()), 0u);
  Install(0x00);
  for (UINT8 reg : {0x00, 0x04, 0x8F}) {
    SCOPED_TRACE(reg);
    gKindRegister = reg;
    // A planted non-null pointer, never called: the null checks below then prove that a failed
    // setup clears an old table.
    ops.GetP0CoreFrequency = reinterpret_cast<UINT64 (*)()>(1);
    EXPECT_FALSE(SetUpCpuInfoOps(&ops));
    EXPECT_EQ(ops.GetP0CoreFrequency, nullptr);
    EXPECT_EQ(ops.MemoryCodeFromRate, nullptr);
    EXPECT_EQ(ReadOverclockPercent(settings.data(), settings.size()), 0u);
  }
  // This test adds no MSR, so a P-state read would be listed here.
  EXPECT_TRUE(Machine().Hardware().Unclaimed().empty());
}

}  // namespace
