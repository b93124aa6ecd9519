// Which processor generation sits on the board, from the extended
// signature of CPUID leaf 0x80000001, and where that generation's PCI
// bridge lies. Board code picks per-generation locations and names by it.
#pragma once

#include "platform/uefi/types.h"

enum class CpuKind : UINT8 {
  Family15Model60 = 1,
  Family17Model00 = 2,
  Family17Model10 = 3,
  Family17Model20 = 4,
  Unknown = 0xFF,
};

// The processor family as its maker numbers it.
enum class CpuFamily : UINT8 {
  Family15 = 0x15,
  Family17 = 0x17,
  Unknown = 0xFF,
};

struct CpuRecord {
  UINT64 Signature = 0;    // leaf 0x80000001 EAX, model and stepping cleared
  UINT64 PackageType = 0;  // EBX bits 31-28
  UINT8 Bus = 0;
  UINT8 Device = 0;
  UINT8 Function = 0;
};

CpuKind GetCpuKind();
CpuFamily GetCpuFamilyCode();
// EFI_INVALID_PARAMETER for a NULL out, EFI_NOT_FOUND for a generation
// without a bridge row (out untouched).
EFI_STATUS GetCpuRecord(CpuRecord *out);
