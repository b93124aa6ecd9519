// Key#### boot hot keys: the keys that boot one Boot#### option straight
// from POST, checked against that option's CRC-32.
#pragma once

#include "platform/uefi/types.h"

#pragma pack(push, 1)
struct BootKeyOption {
  UINT16 ScanCode;
  UINT16 Character;
  UINT32 ShiftState;
  UINT32 Reserved0;
  UINT16 BootOption;
  UINT16 Reserved1;
  UINT32 BootOptionCrc;
};
static_assert(sizeof(BootKeyOption) == 20);

// The head of a UEFI Key#### variable; the input keys follow it.
struct KeyOptionHeader {
  UINT32 KeyData;
  UINT32 BootOptionCrc;
  UINT16 BootOption;
};
static_assert(sizeof(KeyOptionHeader) == 10);
#pragma pack(pop)

struct BootKeyOptionTable {
  BootKeyOption *Records = nullptr;
  UINTN Count = 0;
  UINTN Capacity = 0;
};
extern BootKeyOptionTable gBootKeyOptions;

void LoadBootOptionHotKeys();
// Adds the record of one Key#### variable when it is whole, names a single
// key and its Boot#### option still has the recorded CRC.
void ParseKeyOptionVariable(const CHAR16 *name);
void FreeBootKeyOptions();
