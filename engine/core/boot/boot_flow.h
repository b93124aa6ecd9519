// The pending boot-flow request and the option a boot hot key chose: the
// state that the POST keys, the handshake and the boot launch share.
#pragma once

#include "platform/uefi/types.h"

enum class BootFlow : UINT32 {
  None = 0,
  ShellOnly = 1,
  BootMenu = 6,
  Special = 7,  // the platform boots through its own protocol
  RetryForever = 5,
  KeyOption = 0xA,
  Picture = 0xB,
  PlatformKey = 0x1005,
  WizardOrUpdate = 0xA001,
};

inline constexpr UINT64 kNoKeyOption = ~UINT64{0};

extern UINT32 gBootFlow;
// The Boot#### number a Key#### hot key chose; kNoKeyOption when none.
extern UINT64 gKeyOptionNumber;

inline bool IsBootFlow(BootFlow flow) { return gBootFlow == static_cast<UINT32>(flow); }
