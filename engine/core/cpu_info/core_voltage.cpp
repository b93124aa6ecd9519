#include "engine/core/cpu_info/core_voltage.h"

#include "engine/core/cpu_info/processor_registers.h"

namespace cpu_info {
namespace {

// The voltage id in the power controller's configuration space: bits 16-10
// and a high bit 21, counted down from 248.
constexpr UINTN kVoltageRegister = 0xF80C5160;
constexpr UINT32 kHighBit = 21;
constexpr UINT32 kIdShift = 10;
constexpr UINT32 kIdMask = 0x7F;
constexpr INT64 kIdBase = 248;
constexpr INT64 kStep = 625;

}  // namespace

UINT64 ReadCoreVoltage() {
  const UINT32 value = ReadConfigurationDword(kVoltageRegister);
  const INT64 steps = kIdBase - (value >> kHighBit & 1) - (value >> kIdShift & kIdMask);
  return steps > 0 ? static_cast<UINT64>(steps * kStep) : 0;
}

}  // namespace cpu_info
