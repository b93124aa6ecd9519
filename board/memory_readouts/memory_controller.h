// The memory controllers' registers as the readouts see them: for kind 1
// processors the DRAM controller of device 0x18 with its channel select
// and its indexed additional data; for the later kinds one controller per
// channel on the system-management network.
#pragma once

#include <optional>

#include "platform/uefi/types.h"

namespace memory_readouts {

enum class MemoryChannel : UINT8 { Channel0 = 0, Channel1 = 1 };

// Kind 1: a register of the DRAM controller (device 0x18, function 2)
// with the channel selected first.
UINT32 ReadDramControllerRegister(MemoryChannel channel, UINT16 reg);
// Kind 1: an entry of the controller's additional data; nothing when the
// controller never reports the entry ready.
std::optional<UINT32> ReadDramAdditionalData(MemoryChannel channel, UINT32 index);
// Kind 1: the channel has a memory range configured.
bool Kind1ChannelPresent(MemoryChannel channel);

// Kinds 2-4: a register of the channel's memory controller.
UINT32 ReadChannelControllerRegister(MemoryChannel channel, UINT32 offset);
bool SmnChannelPresent(MemoryChannel channel);

}  // namespace memory_readouts
