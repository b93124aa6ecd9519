// The readouts beside the overclocking questions against a simulated
// memory controller of each processor kind and the board's voltage
// readouts.
#include "board/memory_readouts/hardware_readouts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pool.h"
#include "platform/uefi/protocols/voltage_readouts.h"
#include "tests/board/chipset/simulated_chipset.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

// IsHardwareReadoutItem reports the kind through a UINT8 pointer, so the enum values are cast once
// here.
constexpr UINT8 kMemory = static_cast<UINT8>(ReadoutKind::Memory);
constexpr UINT8 kVoltage = static_cast<UINT8>(ReadoutKind::Voltage);
// The channel number goes to FormatHardwareReadoutValue as its type argument.
constexpr UINT8 kChannel0 = 0;
constexpr UINT8 kChannel1 = 1;

// ReadVoltage has no context argument, so the value it hands out is a global. It is read on each
// call, and a test can change it between readouts without reinstalling the protocol.
UINT64 gMilliVolts = 0;
EFI_STATUS EFIAPI ReadVoltage(UINT64 *millivolts) {
  *millivolts = gMilliVolts;
  return EFI_SUCCESS;
}
VOLTAGE_READOUT_PROTOCOL gCoreReadout = {ReadVoltage};

// Holds the simulated chipset and the board register protocol. A test picks a processor kind,
// fills the registers of that kind, and compares the text that Readout brings back.
class HardwareReadouts : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    chipset_ = std::make_unique<sim::SimulatedChipset>(Machine().Hardware());
    // A null handle makes InstallProtocolInterface create a new one.
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, const_cast<EFI_GUID *>(&gBoardRegisterProtocolGuid),
                                             EFI_NATIVE_INTERFACE, kind_.Protocol()),
              EFI_SUCCESS);
  }
  void TearDown() override {
    // The list has to be read before the base class takes the machine down. Anything left in it
    // fails the test.
    EXPECT_TRUE(Machine().Hardware().Unclaimed().empty());
    UtilMachineTest::TearDown();
  }

  // The kind is a static member, not part of kind_, so each test picks its own before the first
  // readout.
  void FitProcessor(UINT8 kind) { sim::BoardKindRegister::gKind = kind; }
  // Kind 1 with both channels populated.
  void FitKind1() {
    FitProcessor(1);
    // The first index is the channel. One nonzero register marks a channel as populated: 0x40 does
    // it for channel 0 here and 0x48 for channel 1.
    chipset_->Dram[0][0x40] = 1;
    chipset_->Dram[1][0x48] = 1;
  }
  // A later kind with both channels active.
  void FitSmnKind(UINT8 kind) {
    FitProcessor(kind);
    // Channel 0 has its registers at base 0x150000 and channel 1 at 0x50000. Bit 31 at offset
    // 0x104 marks the channel active.
    chipset_->Smn[0x150104] = 1u << 31;
    chipset_->Smn[0x50104] = 1u << 31;
  }

  // Classifies the question, formats it into a fresh text and returns a copy. The classifier's
  // answer is ignored, so a prompt goes on to the formatter whatever its kind.
  std::u16string Readout(UINT16 prompt, UINT8 type) {
    UINT8 kind = 0;
    IsHardwareReadoutItem(prompt, &kind);
    CHAR16 *text = nullptr;
    FormatHardwareReadoutValue(prompt, type, &text);
    // "(none)" keeps a text that was never set apart from an empty one, so a test expecting u""
    // also demands that a string was allocated.
    std::u16string result = text != nullptr ? std::u16string(text) : u"(none)";
    // The text is pool memory that the caller owns. It is copied into result before it is freed.
    FreePool(text);
    return result;
  }

  std::unique_ptr<sim::SimulatedChipset> chipset_;
  sim::BoardKindRegister kind_{0};
};

TEST_F(HardwareReadouts, Kind1TimingsReadTheirFieldOfTheSelectedChannel) {
  FitKind1();
  struct Case {
    UINT16 Prompt;
    UINT16 Register;
    UINT32 Channel0Value, Channel1Value;
    const char16_t *Channel0Text, *Channel1Text;
  };
  // For prompt 1058, channel 0 takes 0x456 = 1110 from the low field and channel 1 takes 0x345 =
  // 837 from the high one. Taking the low field for channel 1 would show 0x120 = 288 instead.
  // Numbers are padded to five characters.
  const Case cases[] = {
      // Bits 4:0 of D18F2x200.
      {1046, 0x200, 0x00000016, 0x0000001F, u"   22", u"   31"},
      // One register, two fields: bits 10:0 for channel 0, 26:16 for channel 1.
      {1058, 0x2A0, 0x0123'0456, 0x0345'0120, u" 1110", u"  837"},
      // A bit shown plus one.
      {1092, 0x094, 0x0010'0000, 0x0000'0000, u"    2", u"    1"},
      // Bits 31:30.
      {1181, 0x218, 0xC000'0000, 0x4000'0000, u"    3", u"    1"},
  };
  for (const Case &c : cases) {
    // Both channels are filled with different values before either is read, so a mix-up of
    // channels shows as a wrong number.
    chipset_->Dram[0][c.Register] = c.Channel0Value;
    chipset_->Dram[1][c.Register] = c.Channel1Value;
    UINT8 kind = 0;
    EXPECT_TRUE(IsHardwareReadoutItem(c.Prompt, &kind)) << c.Prompt;
    EXPECT_EQ(kind, kMemory);
    EXPECT_EQ(Readout(c.Prompt, kChannel0), c.Channel0Text) << c.Prompt;
    EXPECT_EQ(Readout(c.Prompt, kChannel1), c.Channel1Text) << c.Prompt;
  }
}

TEST_F(HardwareReadouts, Kind1TerminationsShowOhmsAndUnknownFieldsShowZero) {
  FitKind1();
  // The two top bits lie outside the field and must be masked off: 0xC7 & 0x3F = 7, which maps to
  // 40 ohms.
  chipset_->DramAdditional[0][0x3041] = 0xC7;   // bits 5:0 = 7
  chipset_->DramAdditional[1][0x3041] = 0x02;   // not in the map
  // Bit 7 is set as well and must not count: 0xB1 & 0x7F = 49, shown as 53.3.
  chipset_->DramAdditional[0][0x10041] = 0xB1;  // bits 6:0 = 49
  chipset_->DramAdditional[1][0x1B04D] = 0x3C;  // bits 3:0 = 12
  EXPECT_EQ(Readout(1094, kChannel0), u"   40");
  EXPECT_EQ(Readout(1094, kChannel1), u"    0");
  EXPECT_EQ(Readout(1098, kChannel0), u" 53.3");
  EXPECT_EQ(Readout(1100, kChannel1), u"  120");
}

TEST_F(HardwareReadouts, ControllerThatNeverAnswersGivesNoTerminationReading) {
  FitKind1();
  // This value would read as 40 ohms if the missing ready signal were ignored.
  chipset_->DramAdditional[0][0x3041] = 7;
  chipset_->AdditionalDataNeverReady = true;
  EXPECT_EQ(Readout(1094, kChannel0), u"");
  // The read has to poll at least once and then give up after a bounded number of tries.
  EXPECT_GT(chipset_->AdditionalDataPolls, 0u);
  EXPECT_LT(chipset_->AdditionalDataPolls, 1'000'000u);
}

TEST_F(HardwareReadouts, AnEmptyChannelShowsNothing) {
  // FitKind1 would populate both channels, so only the kind is set.
  FitProcessor(1);
  chipset_->Dram[0][0x48] = 0x10;  // channel 1 has no chip selects
  chipset_->Dram[0][0x200] = 0x16;
  // Channel 1 holds a valid timing too, so its blank text comes from the missing chip selects and
  // not from missing data.
  chipset_->Dram[1][0x200] = 0x16;
  EXPECT_EQ(Readout(1046, kChannel0), u"   22");
  EXPECT_EQ(Readout(1046, kChannel1), u"");

  FitSmnKind(2);
  chipset_->Smn.erase(0x150104);
  // For this kind prompt 1046 is read at offset 0x204, not 0x200 as on kind 1; 0x3F gives 63.
  chipset_->Smn[0x50204] = 0x3F;
  EXPECT_EQ(Readout(1046, kChannel0), u"");
  EXPECT_EQ(Readout(1046, kChannel1), u"   63");
}

TEST_F(HardwareReadouts, LaterKindsReadEachChannelsControllerOnTheManagementNetwork) {
  for (UINT8 processor : {2, 3, 4}) {
    FitSmnKind(processor);
    chipset_->Smn[0x150000 + 0x21C] = 0x2A5'00000;  // bits 31:20 = 0x2A5
    chipset_->Smn[0x50000 + 0x21C] = 0x123'00000;
    // Three fields share one register, starting at bits 0, 11 and 22. They hold 0x3FF = 1023,
    // 0x2AA = 682 and 0x155 = 341, so a wrong shift gives a different number.
    chipset_->Smn[0x150000 + 0x260] = (0x155u << 22) | (0x2AAu << 11) | 0x3FF;
    EXPECT_EQ(Readout(1250, kChannel0), u"  677") << int(processor);
    EXPECT_EQ(Readout(1250, kChannel1), u"  291");
    EXPECT_EQ(Readout(1256, kChannel0), u" 1023");
    EXPECT_EQ(Readout(1258, kChannel0), u"  682");
    EXPECT_EQ(Readout(1260, kChannel0), u"  341");
  }
}

TEST_F(HardwareReadouts, QuestionsHaveReadoutsOnlyForTheKindsThatKeepThem) {
  struct Case {
    UINT8 Processor;
    UINT16 Prompt;
    bool Readout;
    UINT8 Kind;
  };
  const Case cases[] = {
      {1, 1094, true, kMemory},                             // termination: kind 1 only
      {2, 1094, false, 0},       {2, 1230, true, kMemory},  // a later kinds' timing
      {1, 1230, false, 0},       {0, 1046, false, 0},       // no kind: no memory readouts
      {0, 860, true, kVoltage},                             // but voltages
      {3, 1010, true, kVoltage}, {1, 999, false, 0},
  };
  for (const Case &c : cases) {
    FitProcessor(c.Processor);
    // Starts at zero and is expected to be zero still when the question has no readout.
    UINT8 kind = 0;
    EXPECT_EQ(IsHardwareReadoutItem(c.Prompt, &kind), c.Readout) << int(c.Processor) << " " << c.Prompt;
    EXPECT_EQ(kind, c.Kind) << int(c.Processor) << " " << c.Prompt;
  }
}

TEST_F(HardwareReadouts, VoltagesShowThreeDecimalsAndZeroWithoutAReading) {
  FitKind1();
  EXPECT_EQ(Readout(860, 255), u"0.000V");  // no protocol yet
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, const_cast<EFI_GUID *>(&gCoreVoltageReadoutProtocolGuid),
                                           EFI_NATIVE_INTERFACE, &gCoreReadout),
            EFI_SUCCESS);
  // The part after the point is padded with zeros to three digits: 1005 becomes 1.005 and 7
  // becomes 0.007.
  const std::pair<UINT64, const char16_t *> cases[] = {
      {1005, u"1.005V"}, {1050, u"1.050V"}, {1234, u"1.234V"}, {3300, u"3.300V"}, {7, u"0.007V"}, {0, u"0.000V"},
  };
  for (auto [millivolts, text] : cases) {
    gMilliVolts = millivolts;
    EXPECT_EQ(Readout(860, 255), text) << millivolts;
  }
  EXPECT_EQ(Readout(1046, 255), u"0.000V");  // not a voltage question
}

TEST_F(HardwareReadouts, OtherTypesGiveFixedTextsAndReplaceTheOldOne) {
  FitKind1();
  EXPECT_EQ(Readout(1046, 4), u"  0");
  EXPECT_EQ(Readout(1046, 2), u"");
  EXPECT_EQ(Readout(1046, 7), u"");
  // The old text must come from the pool because the formatter frees it. Eight zero bytes make an
  // empty string.
  CHAR16 *text = static_cast<CHAR16 *>(AllocateZeroPool(8));
  FormatHardwareReadoutValue(1046, 4, &text);  // the old text is freed, not leaked
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"  0");
  FreePool(text);
}

}  // namespace
