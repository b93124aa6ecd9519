#include "reference_board/board_registers/board_registers.h"

#include "platform/services.h"

namespace board {
namespace {

struct RegisterValue {
  UINT16 Register;
  UINT8 Value;
};
// The board runs its processor at its own speed and shows no overclocking.
constexpr RegisterValue kRegisters[] = {
    {kBoardRegisterProcessorKind, kNoKnownProcessorKind},
    {kBoardRegisterNoOverclockOverlay, 1},
};

BOARD_REGISTER_PROTOCOL gProtocol = {nullptr, ReadBoardRegister};

}  // namespace

EFI_STATUS EFIAPI ReadBoardRegister(BOARD_REGISTER_PROTOCOL *This, UINT16 Register, UINT8 *Value) {
  if (Value == nullptr) return EFI_INVALID_PARAMETER;
  for (const RegisterValue &known : kRegisters) {
    if (known.Register != Register) continue;
    *Value = known.Value;
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

}  // namespace board

EFI_STATUS EFIAPI BoardRegistersEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  EFI_HANDLE handle = nullptr;
  return gBS->InstallProtocolInterface(&handle, &gBoardRegisterProtocolGuid, EFI_NATIVE_INTERFACE, &board::gProtocol);
}
