#include "board/slot_info/chipset_registers.h"

#include "platform/hardware.h"

namespace chipset {
namespace {

constexpr UINTN kConfigBase = 0xF8000000;
constexpr UINTN kPinControlBase = 0xFED81500;
constexpr UINTN kIomuxBase = 0xFED80D00;
constexpr UINT32 kOutputEnable = 1u << 23;
constexpr UINT32 kPinLevel = 1u << 16;
constexpr UINTN kSecondGpioControl = 0xFEC30000;
constexpr UINTN kSecondGpioLevel = 0xFEC30004;
constexpr UINT32 kSecondGpioBit = 1u << 0;

UINTN ConfigAddress(UINT8 bus, UINT8 device, UINT8 function, UINT16 offset) {
  return kConfigBase + (UINTN{bus} << 20 | UINTN{device} << 15 | UINTN{function} << 12 | offset);
}

}  // namespace

UINT8 ConfigRead8(UINT8 bus, UINT8 device, UINT8 function, UINT16 offset) {
  return MmioRead8(ConfigAddress(bus, device, function, offset));
}
UINT16 ConfigRead16(UINT8 bus, UINT8 device, UINT8 function, UINT16 offset) {
  return MmioRead16(ConfigAddress(bus, device, function, offset));
}
UINT32 ConfigRead32(UINT8 bus, UINT8 device, UINT8 function, UINT16 offset) {
  return MmioRead32(ConfigAddress(bus, device, function, offset));
}

bool ReadPinLevel(UINT8 pin, UINT8 iomuxValue) {
  MmioWrite8(kIomuxBase + pin, iomuxValue);
  const UINTN control = kPinControlBase + 4u * pin;
  MmioWrite32(control, MmioRead32(control) & ~kOutputEnable);
  return (MmioRead32(control) & kPinLevel) != 0;
}

bool ReadSecondGpioLevel() {
  MmioWrite32(kSecondGpioControl, MmioRead32(kSecondGpioControl) & ~kSecondGpioBit);
  return (MmioRead32(kSecondGpioLevel) & kSecondGpioBit) != 0;
}

}  // namespace chipset
