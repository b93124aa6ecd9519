// Status-code reporting and the debug trace, which reaches whichever
// status-code listener the platform has.
#pragma once

#include "platform/uefi/protocols/status_code.h"

#pragma pack(push, 1)
// The record handed to ReportStatusCode with a debug message.
struct StatusCodeStringData {
  EFI_STATUS_CODE_DATA Header;  // HeaderSize 20, Size 2068
  UINT32 StringType;            // 0: ASCII
  const CHAR8 *String;          // points at Text
  UINT8 Reserved[8];
  CHAR8 Text[2008];
  UINT8 Padding[40];  // keeps the whole of Size inside the record
};
#pragma pack(pop)
static_assert(sizeof(StatusCodeStringData) == 2088);

EFI_STATUS ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value);
// ErrorLevel is ignored: every message is reported.
EFI_STATUS DebugTrace(UINTN errorLevel, const CHAR8 *format, ...);
