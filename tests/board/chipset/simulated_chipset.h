// The chipset of the board under the slot and memory pages: PCI Express
// configuration space (with the system-management network's index/data
// pair and the DRAM controller of device 0x18 inside it), the GPIO pin
// and IOMUX blocks and the second GPIO pair, and the board's processor
// kind register. Functions that nobody added read all ones, as on a bus;
// configuration space spans 64 buses, so an access past them is unclaimed.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "platform/uefi/protocols/board_policy.h"
#include "tests/firmware/simulated_hardware.h"

namespace sim {

struct PciLocation {
  UINT8 Bus = 0;
  UINT8 Device = 0;
  UINT8 Function = 0;
  auto operator<=>(const PciLocation &) const = default;  // NOLINT(modernize-use-nullptr): a false finding on <=>
};

class SimulatedChipset {
 public:
  // Registers the ranges with the machine's hardware.
  explicit SimulatedChipset(SimulatedHardware &hardware);

  // A function's 4 KiB of configuration space, created zeroed.
  std::array<UINT8, 4096> &Function(PciLocation at);
  void Set8(PciLocation at, UINT16 offset, UINT8 value);
  void Set16(PciLocation at, UINT16 offset, UINT16 value);
  void Set32(PciLocation at, UINT16 offset, UINT32 value);
  // A function with vendor, device and class code (base class in the top
  // byte of the dword at 8).
  void AddFunction(PciLocation at, UINT16 vendor, UINT8 baseClass);
  // A bridge whose secondary and subordinate bus numbers are given.
  void AddBridge(PciLocation at, UINT8 secondary, UINT8 subordinate);
  // A PCI Express capability at the given offset of the function's list,
  // with its link capabilities and link status.
  void AddExpressCapability(PciLocation at, UINT8 offset, UINT32 linkCapabilities, UINT16 linkStatus);

  // The system-management network's registers.
  std::map<UINT32, UINT32> Smn;
  // The DRAM controller's registers (D18F2) and additional data, per channel.
  std::map<UINT16, UINT32> Dram[2];
  std::map<UINT32, UINT32> DramAdditional[2];
  UINT32 ControllerSelect = 0;  // D18F1x10C
  bool AdditionalDataNeverReady = false;
  UINT32 AdditionalDataPolls = 0;

  // GPIO: the level a pin reads, and the IOMUX byte last written to it.
  void SetPinLevel(UINT8 pin, bool high);
  UINT32 PinControl(UINT8 pin) const;
  UINT8 Iomux(UINT8 pin) const;
  void SetSecondGpioLevel(bool high);

 private:
  UINT32 ReadConfig(UINT64 address, UINT8 width);
  void WriteConfig(UINT64 address, UINT8 width, UINT32 value);
  UINT8 Channel() const { return ControllerSelect & 1; }

  SimulatedHardware &hardware_;
  std::map<PciLocation, std::array<UINT8, 4096>> functions_;
  UINT32 smnIndex_ = 0;
  UINT32 additionalIndex_ = 0;
};

// The board's processor-kind register protocol, answering with kind.
class BoardKindRegister {
 public:
  explicit BoardKindRegister(UINT8 kind) { gKind = kind; }
  BOARD_REGISTER_PROTOCOL *Protocol() { return &protocol_; }
  static inline UINT8 gKind = 0;

 private:
  static EFI_STATUS EFIAPI Read(BOARD_REGISTER_PROTOCOL *, UINT16 reg, UINT8 *value) {
    if (reg != kBoardRegisterProcessorKind) return EFI_UNSUPPORTED;
    *value = gKind;
    return EFI_SUCCESS;
  }
  BOARD_REGISTER_PROTOCOL protocol_ = {nullptr, Read};
};

}  // namespace sim
