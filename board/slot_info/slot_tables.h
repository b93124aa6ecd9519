// The board's graphics slots for each processor kind: the root port of
// each slot and how its presence pin is read. A port of the page to
// another board gives its own tables.
#pragma once

#include <array>

#include "board/slot_info/slot_status.h"

struct SlotPort {
  UINT8 Bus = kNoPort;
  UINT8 Device = kNoPort;
  UINT8 Function = kNoPort;
  // The bus is the secondary bus of the chipset's bridge, found at run time.
  bool DynamicBus = false;
  UINT8 GpioPin = 0;
  UINT8 IomuxValue = 0;
  // Presence comes from the second GPIO pair instead of the pin.
  bool SecondGpio = false;

  static constexpr UINT8 kNoPort = 0xFF;
  constexpr bool Exists() const { return Bus != kNoPort || Device != kNoPort || Function != kNoPort; }
};

using SlotTable = std::array<SlotPort, kGraphicsSlotCount>;

// The table of the processor fitted.
SlotTable GraphicsSlotTable();
// Lanes of each slot.
UINT8 GraphicsSlotWidth(UINT8 slot);
