#include "engine/forms/boot_logo_table.h"

#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

BootLogoTable *gBootLogoTable = nullptr;
UINTN gBootLogoTableKey = 0;

namespace {

constexpr UINT32 Signature(char a, char b, char c, char d) {
  return static_cast<UINT32>(a) | (static_cast<UINT32>(b) << 8) | (static_cast<UINT32>(c) << 16) |
         (static_cast<UINT32>(d) << 24);
}

constexpr UINT32 kBgrtSignature = Signature('B', 'G', 'R', 'T');
constexpr UINT8 kBgrtRevision = 1;
constexpr UINT8 kOemId[6] = {'V', 'O', 'R', 'T', 'A', 'L'};
// "Q o r " and two zero bytes, in memory order.
constexpr UINT64 kOemTableId = 0x00002072206F2051ULL;
constexpr UINT32 kOemRevision = 0x01072009;
constexpr UINT32 kCreatorId = Signature('Q', 'o', 'r', ' ');
constexpr UINT32 kCreatorRevision = 0x00010013;
constexpr UINT16 kBgrtVersion = 1;
constexpr UINT8 kImageTypeBitmap = 0;

EFI_ACPI_TABLE_PROTOCOL *LocateAcpiTable() {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gEfiAcpiTableProtocolGuid, nullptr, &interface))) return nullptr;
  return static_cast<EFI_ACPI_TABLE_PROTOCOL *>(interface);
}

void UpdateChecksum(BootLogoTable &table) {
  table.Header.Checksum = 0;
  const auto *bytes = reinterpret_cast<const UINT8 *>(&table);
  UINT8 sum = 0;
  for (UINTN i = 0; i < sizeof(BootLogoTable); ++i) sum = static_cast<UINT8>(sum + bytes[i]);
  table.Header.Checksum = static_cast<UINT8>(0x100 - sum);
}

}  // namespace

void BuildBootLogoTable(BootLogoTable **table, UINTN *size, UINT64 imageAddress, UINT32 x, UINT32 y, bool displayed) {
  *table = static_cast<BootLogoTable *>(AllocateZeroPool(sizeof(BootLogoTable)));
  if (*table == nullptr) return;
  BootLogoTable &t = **table;
  t.Header.Signature = kBgrtSignature;
  t.Header.Length = sizeof(BootLogoTable);
  t.Header.Revision = kBgrtRevision;
  CopyMem(t.Header.OemId, kOemId, sizeof(kOemId));
  t.Header.OemTableId = kOemTableId;
  t.Header.OemRevision = kOemRevision;
  t.Header.CreatorId = kCreatorId;
  t.Header.CreatorRevision = kCreatorRevision;
  t.Version = kBgrtVersion;
  t.Status = displayed ? kBootLogoDisplayed : 0;
  t.ImageType = kImageTypeBitmap;
  t.ImageAddress = imageAddress;
  t.ImageOffsetX = x;
  t.ImageOffsetY = y;
  UpdateChecksum(t);
  *size = sizeof(BootLogoTable);
}

void InstallBootLogoTable(UINT64 imageAddress, UINT32 x, UINT32 y, bool displayed) {
  EFI_ACPI_TABLE_PROTOCOL *acpi = LocateAcpiTable();
  if (acpi == nullptr) return;
  BootLogoTable *table = nullptr;
  UINTN size = 0;
  BuildBootLogoTable(&table, &size, imageAddress, x, y, displayed);
  if (table == nullptr) return;
  UINTN key = 0;
  if (EFI_ERROR(acpi->InstallAcpiTable(acpi, table, size, &key))) {
    FreePool(table);
    return;
  }
  FreePoolAndNull(gBootLogoTable);
  gBootLogoTable = table;
  gBootLogoTableKey = key;
}

void InvalidateBootLogoTable() {
  if (gBootLogoTable == nullptr) return;
  gBootLogoTable->Status = 0;
  UpdateChecksum(*gBootLogoTable);
  EFI_ACPI_TABLE_PROTOCOL *acpi = LocateAcpiTable();
  if (acpi == nullptr) return;
  if (EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBootLogoTableKey))) return;
  gBootLogoTableKey = 0;
  acpi->InstallAcpiTable(acpi, gBootLogoTable, sizeof(BootLogoTable), &gBootLogoTableKey);
}

void RemoveBootLogoTable() {
  if (gBootLogoTable == nullptr) return;
  EFI_ACPI_TABLE_PROTOCOL *acpi = LocateAcpiTable();
  if (acpi == nullptr) return;
  if (EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBootLogoTableKey))) return;
  void *image = reinterpret_cast<void *>(static_cast<UINTN>(gBootLogoTable->ImageAddress));
  FreePoolAndNull(image);
  FreePoolAndNull(gBootLogoTable);
  gBootLogoTableKey = 0;
}
