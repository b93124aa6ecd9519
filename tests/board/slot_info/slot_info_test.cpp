// The graphics slots against a simulated chipset: presence pins, root
// ports with the functions behind them, and the PCI I/O functions the bus
// driver published, for each processor kind's slot table.
#include <gtest/gtest.h>

#include <deque>

#include "board/slot_info/slot_group.h"
#include "board/slot_info/slot_layout.h"
#include "board/slot_info/slot_status.h"
#include "platform/uefi/protocols/pci_io.h"
#include "resources/engine_strings.h"
#include "tests/board/chipset/simulated_chipset.h"
#include "tests/engine_util/util_machine_test.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"

namespace {

using sim::PciLocation;

// A PCI function as the bus driver publishes it: its class byte and place.
struct FakePciIo {
  // Must stay the first member: the callbacks get a pointer to it and cast that back to the whole
  // FakePciIo.
  EFI_PCI_IO_PROTOCOL Protocol = {};
  UINT8 ClassByte = 0;
  PciLocation At;
};

// Writes one byte whatever the width and count, so it fits a caller that reads a byte at a time.
// Offset 0x0B is the base class code; other offsets read 0.
EFI_STATUS EFIAPI ReadConfig(EFI_PCI_IO_PROTOCOL *self, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH, UINT32 offset, UINTN,
                             void *buffer) {
  auto *fake = reinterpret_cast<FakePciIo *>(self);
  *static_cast<UINT8 *>(buffer) = offset == 0x0B ? fake->ClassByte : 0;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI GetLocation(EFI_PCI_IO_PROTOCOL *self, UINTN *segment, UINTN *bus, UINTN *device, UINTN *function) {
  auto *fake = reinterpret_cast<FakePciIo *>(self);
  *segment = 0;
  *bus = fake->At.Bus;
  *device = fake->At.Device;
  *function = fake->At.Function;
  return EFI_SUCCESS;
}

// The values index the signature list in FitProcessor, so the two must keep the same order. Later
// comments call A and C kinds 1 and 3.
enum class Kind { A, B, C, NoBridge };

constexpr UINT32 kDesktop = 2u << 28;
constexpr UINT8 kPinSlot1 = 0x84;
constexpr UINT8 kPinSlot2 = 0x5C;
constexpr UINT16 kNvidia = 0x10DE;
constexpr UINT16 kAmd = 0x1002;
constexpr UINT16 kOtherVendor = 0x8086;
// Link status: current speed in bits 3:0, width in bits 9:4.
constexpr UINT16 Link(UINT8 speed, UINT8 width) { return static_cast<UINT16>(speed | width << 4); }

class SlotInfo : public UtilMachineTest {
 protected:
  // The chipset attaches to the machine's hardware, so the base class has to set up first. A low
  // level means a card is fitted, and a test pulls down the inputs it needs.
  void SetUp() override {
    UtilMachineTest::SetUp();
    chipset_ = std::make_unique<sim::SimulatedChipset>(Machine().Hardware());
    chipset_->SetPinLevel(kPinSlot1, true);  // high: nothing fitted
    chipset_->SetPinLevel(kPinSlot2, true);
    chipset_->SetSecondGpioLevel(true);
  }
  // Checked before the base class tears down the machine whose hardware holds the list.
  void TearDown() override {
    EXPECT_TRUE(Machine().Hardware().Unclaimed().empty()) << "an access outside the chipset's registers";
    UtilMachineTest::TearDown();
  }

  void FitProcessor(Kind kind) {
    const UINT32 signatures[] = {0x00660F00, 0x00800F00, 0x00810F00, 0x00820F00};
    // The 0x21 sets low bits on top of the listed signature: kind B answers 0x00800F21.
    Machine().Hardware().SetCpuid(0x80000001, 0, {signatures[static_cast<int>(kind)] | 0x21, kDesktop, 0, 0});
  }

  // A root port with its secondary bus, the card behind it (vendor 0 for
  // none) and its published PCI I/O.
  void AddPort(PciLocation port, UINT8 bus, UINT16 vendor, UINT16 link = Link(3, 16)) {
    // Secondary and subordinate bus are the same, so a single bus lies behind the port.
    chipset_->AddBridge(port, bus, bus);
    // The 0x3 is the link capability, which the tests see as MaxLinkSpeed 3 whatever current speed
    // link holds.
    chipset_->AddExpressCapability(port, 0x50, 0x3, link);
    // Vendor 0 leaves a port with an empty bus behind it.
    if (vendor == 0) return;
    const PciLocation card = {bus, 0, 0};
    chipset_->AddFunction(card, vendor, 0x03);
    FakePciIo &io = pciIo_.emplace_back();
    io.Protocol.Pci.Read = ReadConfig;
    io.Protocol.GetLocation = GetLocation;
    io.ClassByte = 0x03;
    io.At = card;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, const_cast<EFI_GUID *>(&gEfiPciIoProtocolGuid),
                                             EFI_NATIVE_INTERFACE, &io.Protocol),
              EFI_SUCCESS);
  }
  // The chipset's slot of table B: the processor's bridge (0:1.3), the
  // chipset's bridge at function 2 below it, and the slot's port 4.0.
  void AddChipsetSlot(UINT16 vendor) {
    // The bus numbers lead to the card: 0:1.3 covers buses 5 to 9, 5:0.2 covers 6 to 9, and port
    // 6:4.0 opens bus 8, where the card sits.
    chipset_->AddBridge({0, 1, 3}, 5, 9);
    chipset_->AddBridge({5, 0, 2}, 6, 9);
    AddPort({6, 4, 0}, 8, vendor);
  }

  std::unique_ptr<sim::SimulatedChipset> chipset_;
  // The installed protocol is a pointer into an element, and a deque's emplace_back leaves earlier
  // elements where they are; a vector could move them.
  std::deque<FakePciIo> pciIo_;
};

// Slot 1 has a port but neither a card nor a low pin; slot 2 has both. Its link status 0x82 gives
// width 8 and speed 2, while the maximum of 3 comes from the port's capability.
TEST_F(SlotInfo, CardInTheSecondSlotAloneIsPointedToTheFirst) {
  FitProcessor(Kind::B);
  AddPort({0, 3, 1}, 1, 0);
  AddPort({0, 3, 2}, 2, kNvidia, Link(2, 8));
  chipset_->SetPinLevel(kPinSlot2, false);
  const SlotStatus &status = CollectSlotStatus();
  EXPECT_EQ(status.CardCount, 1);
  EXPECT_EQ(status.Slots[0].State, SlotState::NoCard);
  const SlotEntry &second = status.Slots[1];
  EXPECT_EQ(second.State, SlotState::CardInOtherSlot);
  EXPECT_EQ(second.Vendor, CardVendor::Nvidia);
  EXPECT_EQ(second.VendorId, kNvidia);
  EXPECT_EQ(second.LinkWidth, 8);
  EXPECT_EQ(second.LinkSpeed, 2);
  EXPECT_EQ(second.MaxLinkSpeed, 3);
  EXPECT_TRUE(second.HasRecommendation);
  EXPECT_EQ(second.RecommendedSlot, 0);
  // The pin was routed to GPIO and made an input before it was read.
  EXPECT_EQ(chipset_->Iomux(kPinSlot2), 3);
  EXPECT_EQ(chipset_->PinControl(kPinSlot2) & (1u << 23), 0u);
}

TEST_F(SlotInfo, RowsShowEachSlotsCardAndOnlyAWronglyPlacedOneGetsAHint) {
  FitProcessor(Kind::B);
  AddPort({0, 3, 1}, 1, 0);
  AddPort({0, 3, 2}, 2, kNvidia, Link(2, 8));
  chipset_->SetPinLevel(kPinSlot2, false);
  const auto rows = BuildSlotInfoGroup();
  for (SetupNode *row : rows) ASSERT_NE(row, nullptr);
  // Looks for the line that suits the slot's expected state and returns 0 when it is absent, so a
  // missing line fails the comparison instead of being dereferenced.
  auto card = [&](int slot) {
    SetupNode *line =
        FindNodeById(rows[slot], static_cast<INT32>(slot == 1 ? SlotNode::CardLineElsewhere : SlotNode::NoCardLine));
    return line != nullptr ? static_cast<const BoardTextRecord *>(line->Item->Data)->StringId : 0;
  };
  EXPECT_EQ(card(0), static_cast<UINT16>(EngineString::SlotNoCard));
  EXPECT_EQ(card(1), static_cast<UINT16>(EngineString::SlotCardNvidia));
  EXPECT_EQ(FindNodeById(rows[0], static_cast<INT32>(SlotNode::HintButton)), nullptr);
  EXPECT_EQ(FindNodeById(rows[0], static_cast<INT32>(SlotNode::LinkLine)), nullptr);
  SetupNode *hint = FindNodeById(rows[1], static_cast<INT32>(SlotNode::HintButton));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Item->Handler, SlotHintCallback);
  EXPECT_NE(FindNodeById(rows[1], static_cast<INT32>(SlotNode::PictureElsewhere)), nullptr);
  EXPECT_NE(FindNodeById(rows[1], static_cast<INT32>(SlotNode::LinkLineElsewhere)), nullptr);
  // The built rows belong to the caller, who has to free them.
  for (SetupNode *row : rows) FreeNodeTree(row);
}

// A card in the second slot now counts as correct because the first slot is filled too. Vendor
// 0x8086 is reported as Other and still counts as a card.
TEST_F(SlotInfo, TwoCardsInTheFirstTwoSlotsAreWhereTheyShouldBe) {
  FitProcessor(Kind::B);
  AddPort({0, 3, 1}, 1, kAmd);
  AddPort({0, 3, 2}, 2, kOtherVendor);
  chipset_->SetPinLevel(kPinSlot1, false);
  chipset_->SetPinLevel(kPinSlot2, false);
  const SlotStatus &status = CollectSlotStatus();
  EXPECT_EQ(status.CardCount, 2);
  EXPECT_EQ(status.Slots[0].State, SlotState::Card);
  EXPECT_EQ(status.Slots[0].Vendor, CardVendor::Amd);
  EXPECT_EQ(status.Slots[1].State, SlotState::Card);
  EXPECT_EQ(status.Slots[1].Vendor, CardVendor::Other);
  EXPECT_FALSE(status.Slots[0].HasRecommendation || status.Slots[1].HasRecommendation);
}

// This slot's presence comes from the second GPIO level, not from the two pins, which stay high.
// With slot 1 empty, the card is pointed to index 0.
TEST_F(SlotInfo, ChipsetSlotIsFoundBelowTheProcessorsBridgeAndReadThroughTheSecondPair) {
  FitProcessor(Kind::B);
  AddChipsetSlot(kAmd);
  chipset_->SetSecondGpioLevel(false);
  const SlotStatus &status = CollectSlotStatus();
  EXPECT_TRUE(status.CardInSlot[2]);
  EXPECT_EQ(status.Slots[2].State, SlotState::CardInOtherSlot);
  EXPECT_EQ(status.Slots[2].RecommendedSlot, 0);
}

TEST_F(SlotInfo, BusesThatNameNoBridgeOrTheRootBusAreEmptySlots) {
  FitProcessor(Kind::B);
  // Slot 1's port reads all ones (no bridge); slot 2's names bus 0, where
  // the display controller of the processor itself sits.
  chipset_->AddBridge({0, 3, 2}, 0, 0);
  // A scan that accepted bus 0 as the slot's bus would find this display function and report a
  // card.
  chipset_->AddFunction({0, 8, 1}, kAmd, 0x03);
  // No chipset bridge below the processor's: bus 0xFF must not be used.
  chipset_->AddBridge({0, 1, 3}, 5, 9);
  // With the three presence inputs low, the bus numbers alone have to make the slots empty.
  chipset_->SetPinLevel(kPinSlot1, false);
  chipset_->SetPinLevel(kPinSlot2, false);
  chipset_->SetSecondGpioLevel(false);
  const SlotStatus &status = CollectSlotStatus();
  EXPECT_EQ(status.CardCount, 0);
  for (const SlotEntry &slot : status.Slots) EXPECT_EQ(slot.State, SlotState::NoCard);
  // Called directly, the scan says ScanFoundNothing, where the collected status shows NoCard.
  EXPECT_EQ(ScanSlotForDisplay(0, 3, 1).State, SlotState::ScanFoundNothing);
  EXPECT_EQ(ScanSlotForDisplay(0, 3, 2).State, SlotState::ScanFoundNothing);
}

// The capability at 0x50 gets another id and a next pointer of 0x50, so a walk without a limit
// would never return. The card is still found; its link fields stay 0.
TEST_F(SlotInfo, CapabilityListThatLoopsEndsWithoutALink) {
  FitProcessor(Kind::B);
  AddPort({0, 3, 1}, 1, kAmd);
  chipset_->Set8({0, 3, 1}, 0x50, 0x09);  // not the express capability...
  chipset_->Set8({0, 3, 1}, 0x51, 0x50);  // ...and pointing to itself
  const SlotEntry entry = ScanSlotForDisplay(0, 3, 1);
  EXPECT_EQ(entry.State, SlotState::Card);
  EXPECT_EQ(entry.LinkWidth, 0);
  EXPECT_EQ(entry.MaxLinkSpeed, 0);
}

TEST_F(SlotInfo, EachKindUsesItsOwnPorts) {
  struct Case {
    Kind Processor;
    PciLocation FirstPort;
  };
  // Kind 1's and 3's second slot has no port: its pin is never read.
  for (const Case c : {Case{Kind::A, {0, 3, 1}}, Case{Kind::C, {0, 1, 1}}}) {
    SCOPED_TRACE(static_cast<int>(c.Processor));
    FitProcessor(c.Processor);
    AddPort(c.FirstPort, 1, kNvidia, Link(3, 16));
    const SlotEntry entry = ScanSlotForDisplay(c.FirstPort.Bus, c.FirstPort.Device, c.FirstPort.Function);
    EXPECT_EQ(entry.Vendor, CardVendor::Nvidia);
    EXPECT_EQ(entry.LinkWidth, 16);
  }
  // The card in slot 1 is the one the loop left behind port 0:1.1. Slot 2's pin reads as fitted
  // although kind 3 has no such slot; NoCard and an Iomux still at 0 mean that the pin was not
  // consulted.
  FitProcessor(Kind::C);
  chipset_->SetPinLevel(kPinSlot1, false);
  chipset_->SetPinLevel(kPinSlot2, false);
  chipset_->Set8({0, 1, 2}, 0x19, 0xFF);  // kind 3's bridge: nothing below it
  const SlotStatus &status = CollectSlotStatus();
  EXPECT_EQ(status.Slots[0].State, SlotState::Card);
  EXPECT_EQ(status.Slots[1].State, SlotState::NoCard);
  EXPECT_EQ(chipset_->Iomux(kPinSlot2), 0) << "kind 3 has no second slot";
}

// Port, card and pin are those of a filled first slot; the processor signature is the one thing
// that has no slot table, and that is enough to empty the rows.
TEST_F(SlotInfo, WithoutAProcessorRecordEverySlotShowsNoCard) {
  FitProcessor(Kind::NoBridge);
  AddPort({0, 3, 1}, 1, kAmd);
  chipset_->SetPinLevel(kPinSlot1, false);
  const auto rows = BuildSlotInfoGroup();
  for (SetupNode *row : rows) {
    ASSERT_NE(row, nullptr);
    EXPECT_NE(FindNodeById(row, static_cast<INT32>(SlotNode::NoCardLine)), nullptr);
    EXPECT_EQ(FindNodeById(row, static_cast<INT32>(SlotNode::LinkLine)), nullptr);
    FreeNodeTree(row);
  }
}

}  // namespace
