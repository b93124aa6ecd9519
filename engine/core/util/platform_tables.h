// Configuration-table and HOB lookups.
#pragma once

#include "platform/uefi/types.h"

struct EFI_HOB_GENERIC_HEADER {
  UINT16 HobType;
  UINT16 HobLength;
  UINT32 Reserved;
};
inline constexpr UINT16 EFI_HOB_TYPE_HANDOFF = 0x0001;
inline constexpr UINT16 EFI_HOB_TYPE_GUID_EXTENSION = 0x0004;
inline constexpr UINT16 EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;
inline constexpr UINT16 EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

void *GetEfiConfigurationTable(void *ignored, const EFI_GUID *guid);
// Steps past *hob to the next HOB of the given type.
EFI_STATUS FindNextHobByType(UINT16 type, void **hob);
