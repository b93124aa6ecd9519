#include "board/slot_info/slot_tables.h"

#include "ui/runtime/timing/processor_id.h"

namespace {

constexpr UINT8 kPresencePin1 = 0x84;
constexpr UINT8 kPresencePin2 = 0x5C;
constexpr UINT8 kIomuxGpio1 = 2;
constexpr UINT8 kIomuxGpio2 = 3;

constexpr SlotPort kAbsent = {};
constexpr SlotPort kChipsetSlot = {0, 4, 0, true, 0, 0, true};

constexpr SlotTable kTableA = {{
    {0, 3, 1, false, kPresencePin1, kIomuxGpio1, false},
    kAbsent,
    kChipsetSlot,
}};
constexpr SlotTable kTableB = {{
    {0, 3, 1, false, kPresencePin1, kIomuxGpio1, false},
    {0, 3, 2, false, kPresencePin2, kIomuxGpio2, false},
    kChipsetSlot,
}};
constexpr SlotTable kTableC = {{
    {0, 1, 1, false, kPresencePin1, kIomuxGpio1, false},
    kAbsent,
    kChipsetSlot,
}};

constexpr std::array<UINT8, kGraphicsSlotCount> kWidths = {16, 8, 16};
constexpr std::array<UINT8, kGraphicsSlotCount> kNumbers = {1, 2, 3};

}  // namespace

SlotTable GraphicsSlotTable() {
  switch (GetCpuKind()) {
    case CpuKind::Family15Model60:
      return kTableA;
    case CpuKind::Family17Model10:
      return kTableC;
    default:
      return kTableB;
  }
}

UINT8 GraphicsSlotWidth(UINT8 slot) { return slot < kGraphicsSlotCount ? kWidths[slot] : 0; }

SlotName GraphicsSlotName(UINT8 slot) {
  if (slot >= kGraphicsSlotCount) return {};
  return {kWidths[slot], kNumbers[slot]};
}
