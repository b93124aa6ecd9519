// What the engine and the board's pages ask of the processor: its kind, as
// the board's controller reports it, and a table of operations that answer
// clock and memory questions the same way for every kind, each reading the
// registers where that kind keeps its settings. A kind the engine does not
// know gets no operations, so nothing reads a register it may lack.
#pragma once

#include "platform/uefi/types.h"

enum class BoardCpuKind : UINT8 { Unknown = 0, Kind1 = 1, Kind2 = 2, Kind3 = 3 };

// A clock setting of the overclocking pages: a mode and a base clock in
// units of 100 Hz.
struct BaseClockSetting {
  UINT16 Mode = 0;
  UINT32 BaseClock = 0;
};

// Frequencies are in MHz, base clocks in units of 100 Hz, memory rates in
// tenths of MT/s (26666 is 2666.6). Every division by a divisor of 0 gives
// 0.
struct CpuInfoOps {
  BoardCpuKind Kind = BoardCpuKind::Unknown;
  UINT8 Flag = 0;  // bit 7 of the board's processor-kind register
  UINT64 (*GetMaxCoreFrequency)() = nullptr;
  UINT64 (*GetMinCoreFrequency)() = nullptr;
  // The frequency the platform saved in its CMOS; 0 where it keeps none.
  UINT64 (*GetSavedCoreFrequency)() = nullptr;
  UINT64 (*GetP0CoreFrequency)() = nullptr;
  UINT64 (*GetFrequencyStep)() = nullptr;
  UINT64 (*GetBaseClockValue)(const BaseClockSetting *setting) = nullptr;
  UINT64 (*GetMemoryDataRate)(const BaseClockSetting *setting) = nullptr;
  UINT64 (*GetCoreVoltage)() = nullptr;
  // The memory rate the controller runs at; *index (may be NULL) its row
  // in the kind's rate table, counted from 1.
  UINT64 (*GetMemoryRateByCode)(UINT8 *index) = nullptr;
  // The fields of P-state pstate's register; vid may be NULL.
  void (*ReadPStateFields)(UINT8 *fid, UINT8 *did, UINT8 *vid, UINT8 pstate) = nullptr;
  UINT64 (*GetPStateFrequency)(UINT8 pstate) = nullptr;
  bool (*QueryFeature)(UINT8 *present) = nullptr;
  UINT64 (*FrequencyFromFidDid)(UINT8 fid, UINT8 did) = nullptr;
  // The kind's memory-clock code for a rate; bits 15-8 carry whatever the
  // kind keeps there.
  UINT16 (*MemoryCodeFromRate)(UINT16 rate) = nullptr;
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
