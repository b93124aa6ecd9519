// Lookups in the system table's configuration table and the HOB list.
#include "engine/core/util/platform_tables.h"

#include "platform/services.h"

void *GetEfiConfigurationTable(void *ignored, const EFI_GUID *guid) {
  if (gST == nullptr || guid == nullptr || gST->ConfigurationTable == nullptr) return nullptr;
  for (UINTN i = 0; i < gST->NumberOfTableEntries; ++i) {
    const EFI_CONFIGURATION_TABLE &entry = gST->ConfigurationTable[i];
    if (entry.VendorGuid == *guid) return entry.VendorTable;
  }
  return nullptr;
}

EFI_STATUS FindNextHobByType(UINT16 type, void **hob) {
  if (hob == nullptr || *hob == nullptr) return EFI_INVALID_PARAMETER;
  auto *current = static_cast<UINT8 *>(*hob);
  for (;;) {
    const auto *header = reinterpret_cast<const EFI_HOB_GENERIC_HEADER *>(current);
    // The end of the list, or a length that would not move the walk on.
    if (header->HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || header->HobLength < sizeof(EFI_HOB_GENERIC_HEADER))
      return EFI_NOT_FOUND;
    current += header->HobLength;
    const auto *next = reinterpret_cast<const EFI_HOB_GENERIC_HEADER *>(current);
    if (next->HobType == type && type != EFI_HOB_TYPE_END_OF_HOB_LIST) {
      *hob = current;
      return EFI_SUCCESS;
    }
  }
}
