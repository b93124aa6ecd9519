/*
 * Answers memory-mapped accesses the way a chipset would, so that code for configuration space,
 * SMN, the DRAM controller and GPIO pins can run against plain memory. The constructor registers
 * byte ranges for the pins and a pair of callbacks for the configuration window. ReadConfig and
 * WriteConfig split a window offset into function and register, handle the special registers first
 * and leave the rest to the bytes of each function. The index registers keep their value between
 * accesses, so an index has to be written before its data register is used. Tests prepare the
 * functions through the Set and Add methods.
 */
#include "tests/board/chipset/simulated_chipset.h"

#include <cstring>

namespace sim {
namespace {

constexpr UINTN kConfigBase = 0xF8000000;
// A bus takes 1 MiB: 32 devices with 8 functions of 4 KiB each.
constexpr UINTN kConfigSize = 64u << 20;  // 64 buses
// This offset and the next count from the start of the window, so they are registers of bus 0,
// device 0, function 0.
constexpr UINT64 kSmnIndex = 0xB8;
constexpr UINT64 kSmnData = 0xBC;
constexpr PciLocation kControllerSelectFunction = {0, 0x18, 1};
constexpr UINT16 kControllerSelect = 0x10C;
constexpr PciLocation kDramFunction = {0, 0x18, 2};
constexpr UINT16 kAdditionalIndex = 0x98;
constexpr UINT16 kAdditionalData = 0x9C;
constexpr UINT32 kReady = 1u << 31;

constexpr UINTN kIomuxBase = 0xFED80D00;
constexpr UINTN kPinControlBase = 0xFED81500;
constexpr UINTN kSecondGpio = 0xFEC30000;
constexpr UINT32 kPinLevel = 1u << 16;

// Bits 20 and up hold the bus, 15 to 19 the device and 12 to 14 the function. Offset 0xC110C is
// bus 0, device 0x18, function 1, with register 0x10C in the low 12 bits.
PciLocation LocationOf(UINT64 offset) {
  return {static_cast<UINT8>(offset >> 20), static_cast<UINT8>((offset >> 15) & 0x1F),
          static_cast<UINT8>((offset >> 12) & 0x7)};
}

}  // namespace

// The callbacks keep a pointer to this object and the object a reference to the hardware. Neither
// may move or go away while accesses still arrive.
SimulatedChipset::SimulatedChipset(SimulatedHardware &hardware) : hardware_(hardware) {
  hardware_.AddMmio(kIomuxBase, 0x100);
  hardware_.AddMmio(kPinControlBase, 0x400);
  hardware_.AddMmio(kSecondGpio, 8);
  hardware_.AddMmio(
      kConfigBase, kConfigSize,
      {[this](UINT64 address, UINT8 width) { return ReadConfig(address - kConfigBase, width); },
       [this](UINT64 address, UINT8 width, UINT32 value) { WriteConfig(address - kConfigBase, width, value); }});
}

// Creates the function with all bytes zero on first use. Setting any register is therefore enough
// to make a function present for ReadConfig.
std::array<UINT8, 4096> &SimulatedChipset::Function(PciLocation at) {
  auto [entry, added] = functions_.try_emplace(at);
  if (added) entry->second.fill(0);
  return entry->second;
}

void SimulatedChipset::Set8(PciLocation at, UINT16 offset, UINT8 value) { Function(at)[offset] = value; }
void SimulatedChipset::Set16(PciLocation at, UINT16 offset, UINT16 value) {
  // Copied bytewise, so the offset needs no alignment. Offset and width together must stay within
  // the 4096 bytes.
  std::memcpy(&Function(at)[offset], &value, 2);
}
void SimulatedChipset::Set32(PciLocation at, UINT16 offset, UINT32 value) {
  std::memcpy(&Function(at)[offset], &value, 4);
}

// Fills in only the vendor at 0, a fixed device id at 2 and the base class at 0x0B; the other
// registers read as zero until set.
void SimulatedChipset::AddFunction(PciLocation at, UINT16 vendor, UINT8 baseClass) {
  Set16(at, 0, vendor);
  Set16(at, 2, 0x1234);
  Set8(at, 0x0B, baseClass);
}

// Base class 6 marks a bridge. Registers 0x19 and 0x1A give the first and last bus behind it.
void SimulatedChipset::AddBridge(PciLocation at, UINT8 secondary, UINT8 subordinate) {
  AddFunction(at, 0x1022, 0x06);
  Set8(at, 0x19, secondary);
  Set8(at, 0x1A, subordinate);
}

// Builds a capability list with a single entry: the status bit says a list exists, 0x34 points to
// it, 0x10 is the PCI Express id and the zero after it ends the list. At offset 0x40 the link
// capabilities land at 0x4C and the link status at 0x52. A second call for the same function
// redirects the pointer to the new entry.
void SimulatedChipset::AddExpressCapability(PciLocation at, UINT8 offset, UINT32 linkCapabilities, UINT16 linkStatus) {
  constexpr UINT16 kStatusCapabilityList = 1u << 4;
  Set16(at, 0x06, kStatusCapabilityList);
  Set8(at, 0x34, offset);
  Set8(at, offset, 0x10);
  Set8(at, offset + 1, 0);
  Set32(at, offset + 0x0C, linkCapabilities);
  Set16(at, offset + 0x12, linkStatus);
}

void SimulatedChipset::SetPinLevel(UINT8 pin, bool high) {
  // Each pin has a four-byte register, so pin 5 starts at byte 20 and the 0x400 bytes hold all 256
  // pins.
  std::vector<UINT8> &bytes = *hardware_.MmioBytes(kPinControlBase);
  UINT32 control = 0;
  std::memcpy(&control, &bytes[4u * pin], 4);
  // Only the level bit changes; whatever the code under test has configured in the register stays.
  control = high ? control | kPinLevel : control & ~kPinLevel;
  std::memcpy(&bytes[4u * pin], &control, 4);
}

UINT32 SimulatedChipset::PinControl(UINT8 pin) const {
  UINT32 control = 0;
  // The cast is needed because MmioBytes is not const. The bytes are only read.
  std::memcpy(&control, &(*const_cast<SimulatedHardware &>(hardware_).MmioBytes(kPinControlBase))[4u * pin], 4);
  return control;
}

UINT8 SimulatedChipset::Iomux(UINT8 pin) const {
  return (*const_cast<SimulatedHardware &>(hardware_).MmioBytes(kIomuxBase))[pin];
}

// The level is in byte 4 of this block, and the whole byte is replaced.
void SimulatedChipset::SetSecondGpioLevel(bool high) { (*hardware_.MmioBytes(kSecondGpio))[4] = high ? 1 : 0; }

UINT32 SimulatedChipset::ReadConfig(UINT64 offset, UINT8 width) {
  const PciLocation at = LocationOf(offset);
  const UINT16 reg = offset & 0xFFF;
  // The SMN pair is checked before the functions, since its offsets fall into the bytes of bus 0,
  // device 0, function 0 and would otherwise read as ordinary registers.
  if (offset == kSmnData) {
    auto found = Smn.find(smnIndex_);
    return found == Smn.end() ? 0 : found->second;
  }
  if (offset == kSmnIndex) return smnIndex_;
  if (at == kControllerSelectFunction && reg == kControllerSelect) return ControllerSelect;
  if (at == kDramFunction) {
    if (reg == kAdditionalIndex) {
      // Counts each read of the index register, so a test can see how long the code polls. With
      // AdditionalDataNeverReady set, the ready bit stays clear and a timeout can be tested.
      ++AdditionalDataPolls;
      return additionalIndex_ | (AdditionalDataNeverReady ? 0 : kReady);
    }
    if (reg == kAdditionalData) {
      auto found = DramAdditional[Channel()].find(additionalIndex_);
      return found == DramAdditional[Channel()].end() ? 0 : found->second;
    }
    auto found = Dram[Channel()].find(reg);
    return found == Dram[Channel()].end() ? 0 : found->second;
  }
  auto found = functions_.find(at);
  // All ones is what a read from an absent PCI function returns, and a bus scan relies on it.
  if (found == functions_.end()) return 0xFFFFFFFF;
  UINT32 value = 0;
  // Copies only the bytes asked for; the upper part of the result stays zero.
  std::memcpy(&value, &found->second[reg], width);
  return value;
}

void SimulatedChipset::WriteConfig(UINT64 offset, UINT8 width, UINT32 value) {
  const PciLocation at = LocationOf(offset);
  const UINT16 reg = offset & 0xFFF;
  if (offset == kSmnIndex) {
    smnIndex_ = value;
    return;
  }
  if (offset == kSmnData) {
    Smn[smnIndex_] = value;
    return;
  }
  if (at == kControllerSelectFunction && reg == kControllerSelect) {
    ControllerSelect = value;
    return;
  }
  if (at == kDramFunction) {
    // The ready bit is dropped, so that a read reports readiness on its own and the index still
    // matches the keys of DramAdditional. Other writes to this function are ignored, so they leave
    // the prepared DRAM values alone.
    if (reg == kAdditionalIndex) additionalIndex_ = value & ~kReady;
    return;
  }
  auto found = functions_.find(at);
  // A write to a function that was never added has no effect and does not create it.
  if (found != functions_.end()) std::memcpy(&found->second[reg], &value, width);
}

}  // namespace sim
