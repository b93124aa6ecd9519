// The user defaults: a snapshot of every current value, kept in setup
// variable 3 and copied back on request. Layout of the variable: a u32
// record count, then per record a u32 variable index, a u16 value size s,
// the 16-byte vendor GUID, the 80-byte UTF-16 name (zero-filled) and s
// bytes of value.
#pragma once

#include "platform/uefi/types.h"

#pragma pack(push, 1)
struct UserDefaultsRecordHeader {
  UINT32 VariableIndex;
  UINT16 ValueSize;
  EFI_GUID VendorGuid;
  CHAR16 Name[40];
};
static_assert(sizeof(UserDefaultsRecordHeader) == 102);
#pragma pack(pop)

void SaveUserDefaults();
void RestoreUserDefaults();
