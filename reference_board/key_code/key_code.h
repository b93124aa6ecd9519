// The firmware core's key-code protocol over Simple Text Input Ex: each key
// the console reads comes out as the core's 20-byte key record, with the
// console's own key event as the protocol's wait event.
#pragma once

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/system_table.h"

namespace board {

// Fills a key record from the extended key data. A key with neither a scan
// code nor a character is a bare shift or toggle key: its record carries
// the exposed-state bit so that the reader can tell it from no key.
KeyRecord MakeKeyRecord(const EFI_KEY_DATA &key);

// Installs the protocol on the console's handle over its extended input.
// EFI_NOT_FOUND while that handle has none.
EFI_STATUS InstallKeyCodeProtocol(EFI_HANDLE console);

}  // namespace board

// Image entry: installs the protocol now, or when the console input's
// extended input arrives.
EFI_STATUS EFIAPI KeyCodeEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
