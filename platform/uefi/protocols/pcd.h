// The PI PCD protocol: the platform's configuration values by token
// number. Only the 8-bit read is declared with its type; the other members
// keep their places.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gPcdProtocolGuid = {
    0x11B34006, 0xD85B, 0x4D0A, {0xA2, 0x90, 0xD5, 0xA5, 0x71, 0x31, 0x0E, 0xF7}};

struct PCD_PROTOCOL {
  void *SetSku;
  UINT8(EFIAPI *Get8)(UINTN TokenNumber);
  void *Get16;
  void *Get32;
  void *Get64;
  void *GetPtr;
  void *GetBool;
  void *GetSize;
};
static_assert(offsetof(PCD_PROTOCOL, Get8) == 8);
