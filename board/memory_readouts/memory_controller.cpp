#include "board/memory_readouts/memory_controller.h"

#include "engine/core/cpu_info/processor_registers.h"
#include "platform/hardware.h"

namespace memory_readouts {
namespace {

using cpu_info::ReadConfigurationDword;
using cpu_info::WriteConfigurationDword;

constexpr UINTN kControllerSelect = 0xF80C110C;  // D18F1x10C
constexpr UINT32 kSelectChannel1 = 1u << 0;
constexpr UINT32 kSelectMask = 0x7;
constexpr UINT32 kSelectKeepBit0Mask = 0x6;

constexpr UINTN kDramController = 0xF80C2000;  // D18F2x000
constexpr UINT16 kChipSelectBase0 = 0x40;
constexpr UINT16 kChipSelectBase2 = 0x48;
constexpr UINTN kAdditionalDataIndex = kDramController + 0x98;
constexpr UINTN kAdditionalDataPort = kDramController + 0x9C;
constexpr UINT32 kAdditionalDataReady = 1u << 31;
// The controller answers within a few hundred bus cycles; a controller
// that never does must not hang the page.
constexpr UINT32 kAdditionalDataPolls = 100000;

constexpr UINT32 kChannel0Controller = 0x150000;
constexpr UINT32 kChannel1Controller = 0x50000;
constexpr UINT32 kChannelStatus = 0x104;
constexpr UINT32 kChannelActive = 1u << 31;

void SelectChannel(MemoryChannel channel) {
  UINT32 select = ReadConfigurationDword(kControllerSelect);
  if (channel == MemoryChannel::Channel0) {
    select &= ~kSelectMask;
  } else {
    select &= ~kSelectKeepBit0Mask;
    select |= kSelectChannel1;
  }
  WriteConfigurationDword(kControllerSelect, select);
}

UINT32 ControllerBase(MemoryChannel channel) {
  return channel == MemoryChannel::Channel0 ? kChannel0Controller : kChannel1Controller;
}

}  // namespace

UINT32 ReadDramControllerRegister(MemoryChannel channel, UINT16 reg) {
  SelectChannel(channel);
  return ReadConfigurationDword(kDramController + reg);
}

std::optional<UINT32> ReadDramAdditionalData(MemoryChannel channel, UINT32 index) {
  SelectChannel(channel);
  WriteConfigurationDword(kAdditionalDataIndex, index);
  for (UINT32 poll = 0; poll < kAdditionalDataPolls; ++poll) {
    if ((ReadConfigurationDword(kAdditionalDataIndex) & kAdditionalDataReady) != 0)
      return ReadConfigurationDword(kAdditionalDataPort);
    CpuPause();
  }
  return std::nullopt;
}

bool Kind1ChannelPresent(MemoryChannel channel) {
  return ReadDramControllerRegister(channel, kChipSelectBase0) != 0 ||
         ReadDramControllerRegister(channel, kChipSelectBase2) != 0;
}

UINT32 ReadChannelControllerRegister(MemoryChannel channel, UINT32 offset) {
  return cpu_info::ReadSmn(ControllerBase(channel) + offset);
}

bool SmnChannelPresent(MemoryChannel channel) {
  return (ReadChannelControllerRegister(channel, kChannelStatus) & kChannelActive) != 0;
}

}  // namespace memory_readouts
