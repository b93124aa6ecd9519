// Processor and chipset access: I/O ports, model-specific registers, mapped
// registers, CPUID and the time-stamp counter. The driver executes the
// instructions; on the host the simulated board answers.
#pragma once

#include "platform/uefi/types.h"

UINT8 IoRead8(UINT16 port);
UINT16 IoRead16(UINT16 port);
UINT32 IoRead32(UINT16 port);
void IoWrite8(UINT16 port, UINT8 value);
void IoWrite16(UINT16 port, UINT16 value);
void IoWrite32(UINT16 port, UINT32 value);

UINT64 ReadMsr(UINT32 index);
void WriteMsr(UINT32 index, UINT64 value);

UINT8 MmioRead8(UINTN address);
UINT16 MmioRead16(UINTN address);
UINT32 MmioRead32(UINTN address);
void MmioWrite8(UINTN address, UINT8 value);
void MmioWrite16(UINTN address, UINT16 value);
void MmioWrite32(UINTN address, UINT32 value);

struct CpuidResult {
  UINT32 Eax = 0;
  UINT32 Ebx = 0;
  UINT32 Ecx = 0;
  UINT32 Edx = 0;
};
CpuidResult Cpuid(UINT32 leaf, UINT32 subleaf = 0);

UINT64 ReadTimeStampCounter();
void CpuPause();
