// The boot-flow rules: for each "BootFlow" value, the page to open, a
// message, whether booting may go on, and what follows the boot order.
#pragma once

#include "platform/uefi/types.h"

#pragma pack(push, 1)
struct BootFlowRecord {
  UINT32 Value;
  UINT16 PageClass;  // 0: no page
  UINT16 PageSubClass;
  UINT16 PageFormId;
  UINT8 Reserved0[6];
  UINT16 MessageToken;  // 0: no message
  UINT16 MessageSeconds;
  UINT8 GotoPage;
  UINT8 Proceed;       // 0: the flow forbids booting
  UINT8 RetryForever;  // start the boot order again when it is exhausted
  UINT8 LaunchShell;   // then the removable-media file and the shell
  UINT8 SkipWait;
  UINT8 Reserved1[7];
  EFI_STATUS (*Callback)(const BootFlowRecord &record);
};
#pragma pack(pop)
static_assert(sizeof(BootFlowRecord) == 40);

inline constexpr UINT32 kBootFlowTableEnd = 0xFFFFFFFF;

// The record for value, or NULL.
const BootFlowRecord *FindBootFlowRecord(UINT32 value);
