// Which graphics card sits in which PCI Express slot of the board, found
// once from the chipset's presence pins, the root ports' buses and the
// PCI functions behind them, with the slot recommended for a card that sits
// in the wrong one.
#pragma once

#include <array>

#include "platform/uefi/types.h"

inline constexpr UINT8 kGraphicsSlotCount = 3;

enum class SlotState : UINT8 {
  NoCard = 0,
  Card = 1,
  CardInOtherSlot = 2,   // a card, but another slot is recommended
  NotInUse = 3,          // a slot of width 1
  ScanFoundNothing = 5,  // the scan's answer for a port without a card
};

enum class CardVendor : UINT8 { Amd = 0, Nvidia = 1, Other = 2 };

struct SlotEntry {
  bool CardPresent = false;
  SlotState State = SlotState::NoCard;
  UINT8 MaxLinkSpeed = 0;  // two low bits of the root port's link capabilities
  bool HasRecommendation = false;
  UINT8 RecommendedSlot = 0;
  CardVendor Vendor = CardVendor::Amd;
  UINT8 LinkSpeed = 0;  // two low bits of the current speed
  UINT8 LinkWidth = 0;  // lanes negotiated
  UINT16 VendorId = 0;
};

struct SlotStatus {
  UINT8 SlotCount = kGraphicsSlotCount;
  UINT8 CardCount = 0;  // display cards behind slots of width 4 or more
  std::array<bool, kGraphicsSlotCount> CardInSlot = {};
  std::array<SlotEntry, kGraphicsSlotCount> Slots = {};
};

// The board's record, collected on the first call and kept.
const SlotStatus &CollectSlotStatus();
// The display function behind a root port, with the port's link.
SlotEntry ScanSlotForDisplay(UINT8 bus, UINT8 device, UINT8 function);
// A PCI I/O function of the display class lies behind the slot's port.
bool IsDisplayCardBehindPort(UINT8 slot);
// A slot holding a card where none is wanted gets state CardInOtherSlot
// and, when there is one, the first empty wanted slot not yet given.
void AssignRecommendedSlots(SlotStatus *status, const std::array<bool, kGraphicsSlotCount> &wanted);

// The slot's name, width and the name's form.
struct SlotName {
  UINT8 Width = 0;
  UINT8 Number = 0;
};
SlotName GraphicsSlotName(UINT8 slot);
