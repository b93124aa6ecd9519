// The boot tables that a legacy operating system looks for below 1 MiB: a
// copy of the ACPI RSDP, a marker and the SMBIOS entry point, placed in the
// legacy BIOS region before a boot image starts, and the RSDP copy wiped
// again before a legacy boot when legacy boot is on.
#pragma once

#include "platform/uefi/types.h"

inline constexpr CHAR16 kLegacyCopyExitFlagName[] = u"Exitflag";

// Where the RSDP went, for the wipe.
struct LegacyRegionCopy {
  UINT64 RsdpAddress = 0;
  UINTN RsdpSize = 0;
};
extern LegacyRegionCopy gLegacyRegionCopy;

// Of the hook before StartImage. Nothing without an RSDP, without the
// board's legacy-region protocol, or once the board set "Exitflag".
void CopyBootTablesToLegacyRegion();
// Of the hook before a legacy boot.
void ClearLegacyRegionBeforeLegacyBoot();

// Makes the fixed-range MTRRs of E0000-FFFFF write-back while the region is
// written (open), or puts back what they were (not open).
void SetFixedMtrrWriteBack(bool open);
