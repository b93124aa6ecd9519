// The ACPI Table protocol, through which a driver adds tables to the ones
// the firmware hands the operating system.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiAcpiTableProtocolGuid = {
    0xFFE06BDD, 0x6107, 0x46A6, {0x7B, 0xB2, 0x5A, 0x9C, 0x7E, 0xC5, 0x27, 0x5C}};

struct EFI_ACPI_TABLE_PROTOCOL {
  EFI_STATUS(EFIAPI *InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL *This, const void *AcpiTableBuffer,
                                       UINTN AcpiTableBufferSize, UINTN *TableKey);
  EFI_STATUS(EFIAPI *UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL *This, UINTN TableKey);
};

#pragma pack(push, 1)
// The header every ACPI description table starts with.
struct EFI_ACPI_DESCRIPTION_HEADER {
  UINT32 Signature;
  UINT32 Length;
  UINT8 Revision;
  UINT8 Checksum;
  UINT8 OemId[6];
  UINT64 OemTableId;
  UINT32 OemRevision;
  UINT32 CreatorId;
  UINT32 CreatorRevision;
};
#pragma pack(pop)
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);
