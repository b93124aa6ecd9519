// The board's status-code listener: every debug text that a driver reports
// goes out on the debug port, one line per record.
#pragma once

#include "platform/uefi/protocols/status_code.h"
#include "platform/uefi/system_table.h"

namespace board {

// Registered with the status-code router; writes the text of debug
// string-data records to the debug port.
EFI_STATUS EFIAPI WriteDebugRecord(EFI_STATUS_CODE_TYPE codeType, EFI_STATUS_CODE_VALUE value, UINT32 instance,
                                   const EFI_GUID *callerId, const EFI_STATUS_CODE_DATA *data);

}  // namespace board

// Image entry: registers the listener now, or when the router arrives.
EFI_STATUS EFIAPI StatusListenerEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
