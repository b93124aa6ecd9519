#include "engine/core/post_cpu_info.h"

#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

CpuInfoOps gCpuInfoOps = {};

namespace {

constexpr UINT32 kPState0Msr = 0xC0010064;
constexpr UINT8 kKindMask = 0x0F;
constexpr UINT8 kFlagBit = 0x80;

// Kind 1 keeps a frequency id offset by 16 in units of 100 MHz and a
// power-of-two divisor.
constexpr UINT64 kKind1FidMask = 0x3F;
constexpr UINT32 kKind1DidShift = 6;
constexpr UINT64 kKind1DidMask = 0x07;
constexpr UINT64 kKind1FidOffset = 16;
constexpr UINT64 kKind1Step = 100;

// Kinds 2 and 3 keep a frequency id in units of 200 MHz over a plain
// divisor.
constexpr UINT64 kKind23FidMask = 0xFF;
constexpr UINT32 kKind23DidShift = 8;
constexpr UINT64 kKind23DidMask = 0x3F;
constexpr UINT64 kKind23Step = 200;

UINT64 Kind1P0Frequency() {
  const UINT64 value = ReadMsr(kPState0Msr);
  const UINT64 fid = value & kKind1FidMask;
  const UINT64 did = value >> kKind1DidShift & kKind1DidMask;
  return (fid + kKind1FidOffset) * kKind1Step >> did;
}

UINT64 Kind23P0Frequency() {
  const UINT64 value = ReadMsr(kPState0Msr);
  const UINT64 fid = value & kKind23FidMask;
  const UINT64 did = value >> kKind23DidShift & kKind23DidMask;
  return did == 0 ? 0 : fid * kKind23Step / did;
}

void Fill(CpuInfoOps *ops, BoardCpuKind kind, UINT64 (*p0Frequency)()) {
  if (ops == nullptr) return;
  ops->Kind = kind;
  ReadBoardControllerRegister(nullptr, &ops->Flag);
  ops->GetP0CoreFrequency = p0Frequency;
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

void InitCpuInfoOpsKind1(CpuInfoOps *ops) { Fill(ops, BoardCpuKind::Kind1, Kind1P0Frequency); }
void InitCpuInfoOpsKind2(CpuInfoOps *ops) { Fill(ops, BoardCpuKind::Kind2, Kind23P0Frequency); }
void InitCpuInfoOpsKind3(CpuInfoOps *ops) { Fill(ops, BoardCpuKind::Kind3, Kind23P0Frequency); }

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
