// What the POST overlays ask of the processor: its kind, as the board's
// controller reports it, and the P-state 0 core frequency read the way
// that kind keeps it. A kind the engine does not know gets no operations,
// so nothing reads a model-specific register it may lack.
#pragma once

#include "platform/uefi/types.h"

enum class BoardCpuKind : UINT8 { Unknown = 0, Kind1 = 1, Kind2 = 2, Kind3 = 3 };

struct CpuInfoOps {
  BoardCpuKind Kind = BoardCpuKind::Unknown;
  UINT8 Flag = 0;  // bit 7 of the board's processor-kind register
  // The P-state 0 core frequency in MHz; 0 when its divisor is 0.
  UINT64 (*GetP0CoreFrequency)() = nullptr;
};

// The table of the processor fitted, filled by ReadOverclockPercent.
extern CpuInfoOps gCpuInfoOps;

// Reads the board's processor-kind register: *kind its low four bits,
// *flag its bit 7, each only when given and when the read succeeds. The
// status of locating the board's register protocol.
EFI_STATUS ReadBoardControllerRegister(UINT8 *kind, UINT8 *flag);

void InitCpuInfoOpsKind1(CpuInfoOps *ops);
void InitCpuInfoOpsKind2(CpuInfoOps *ops);
void InitCpuInfoOpsKind3(CpuInfoOps *ops);

// Clears the table and fills it for the kind the board reports; false,
// with the table left clear, for any kind but 1 to 3.
bool SetUpCpuInfoOps(CpuInfoOps *ops);
