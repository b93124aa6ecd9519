// The board's hardware-access protocol as the virtual machine can carry
// it: the few controller registers that the driver reads, with the values
// of a board whose processor is none of the kinds the driver programs.
#pragma once

#include "platform/uefi/protocols/board_policy.h"
#include "platform/uefi/system_table.h"

namespace board {

// Kind 0 is none of the processor kinds the driver knows: their frequency
// readouts use model-specific registers that the virtual machine's
// processor does not have.
inline constexpr UINT8 kNoKnownProcessorKind = 0;

// The value of a register; EFI_UNSUPPORTED for one the board lacks.
EFI_STATUS EFIAPI ReadBoardRegister(BOARD_REGISTER_PROTOCOL *This, UINT16 Register, UINT8 *Value);

}  // namespace board

// Image entry: installs the protocol on a new handle.
EFI_STATUS EFIAPI BoardRegistersEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
