// The ACPI table that tells the operating system where the boot logo is,
// so that it can keep the logo on screen while it starts.
#pragma once

#include "platform/uefi/protocols/acpi.h"

#pragma pack(push, 1)
// The Boot Graphics Resource Table as the operating system reads it.
struct BootLogoTable {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  UINT16 Version;
  UINT8 Status;
  UINT8 ImageType;
  UINT64 ImageAddress;
  UINT32 ImageOffsetX;
  UINT32 ImageOffsetY;
};
#pragma pack(pop)
static_assert(sizeof(BootLogoTable) == 56);

// Bit 0 of Status: the image is on screen.
inline constexpr UINT8 kBootLogoDisplayed = 1;

// The installed table (NULL when none) and the key its installation returned.
extern BootLogoTable *gBootLogoTable;
extern UINTN gBootLogoTableKey;

// A new table in pool memory (NULL without memory) and its size.
void BuildBootLogoTable(BootLogoTable **table, UINTN *size, UINT64 imageAddress, UINT32 x, UINT32 y, bool displayed);
// Builds and installs a table; it becomes gBootLogoTable only when the
// installation succeeds. Nothing happens without the ACPI Table protocol.
void InstallBootLogoTable(UINT64 imageAddress, UINT32 x, UINT32 y, bool displayed);
// Reinstalls the table with the logo marked as no longer on screen.
void InvalidateBootLogoTable();
// Withdraws the table and frees it and the logo picture it points at.
void RemoveBootLogoTable();
