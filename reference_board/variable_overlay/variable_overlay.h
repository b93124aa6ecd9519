// Variables the firmware keeps write-protected but the board must set: the
// board serves them from copies of its own, in front of the runtime
// services' variable calls, until the operating system takes over.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

// The language codes of the setup's strings, in the board's order.
inline constexpr CHAR8 kPlatformLanguageCodes[] = "en-US;fr-FR;zh-Hant;zh-Hans;ja-JP;de-DE;es-ES;ru-RU;ko-KR";

// Puts the overlay in front of the runtime services and arranges to take it
// away again at exit from boot services.
EFI_STATUS InstallVariableOverlay();

}  // namespace board

// Image entry: installs the overlay.
EFI_STATUS EFIAPI VariableOverlayEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
