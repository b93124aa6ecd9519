#include "engine/core/post_cpu_info.h"

#include "engine/core/cpu_info/kind1_ops.h"
#include "engine/core/cpu_info/kind23_ops.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

CpuInfoOps gCpuInfoOps = {};

namespace {

constexpr UINT8 kKindMask = 0x0F;
constexpr UINT8 kFlagBit = 0x80;

void Fill(CpuInfoOps *ops, BoardCpuKind kind, const CpuInfoOps &operations) {
  if (ops == nullptr) return;
  *ops = operations;
  ops->Kind = kind;
  ops->Flag = 0;
  ReadBoardControllerRegister(nullptr, &ops->Flag);
}

}  // namespace

EFI_STATUS ReadBoardControllerRegister(UINT8 *kind, UINT8 *flag) {
  BOARD_REGISTER_PROTOCOL *board = nullptr;
  const EFI_STATUS status =
      gBS->LocateProtocol(&gBoardRegisterProtocolGuid, nullptr, reinterpret_cast<void **>(&board));
  if (EFI_ERROR(status) || board == nullptr) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  UINT8 value = 0;
  if (EFI_ERROR(board->ReadRegister(board, kBoardRegisterProcessorKind, &value))) return status;
  if (kind != nullptr) *kind = value & kKindMask;
  if (flag != nullptr) *flag = (value & kFlagBit) != 0 ? 1 : 0;
  return status;
}

void InitCpuInfoOpsKind1(CpuInfoOps *ops) { Fill(ops, BoardCpuKind::Kind1, cpu_info::Kind1Operations()); }
void InitCpuInfoOpsKind2(CpuInfoOps *ops) { Fill(ops, BoardCpuKind::Kind2, cpu_info::Kind2Operations()); }
void InitCpuInfoOpsKind3(CpuInfoOps *ops) { Fill(ops, BoardCpuKind::Kind3, cpu_info::Kind3Operations()); }

bool SetUpCpuInfoOps(CpuInfoOps *ops) {
  if (ops == nullptr) return false;
  *ops = {};
  UINT8 kind = 0;
  if (EFI_ERROR(ReadBoardControllerRegister(&kind, nullptr))) return false;
  switch (static_cast<BoardCpuKind>(kind)) {
    case BoardCpuKind::Kind1:
      InitCpuInfoOpsKind1(ops);
      return true;
    case BoardCpuKind::Kind2:
      InitCpuInfoOpsKind2(ops);
      return true;
    case BoardCpuKind::Kind3:
      InitCpuInfoOpsKind3(ops);
      return true;
    default:
      return false;
  }
}
