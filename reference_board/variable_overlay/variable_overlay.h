// Variables the firmware keeps write-protected but the board must set: the
// board serves them from copies of its own, in front of the runtime
// services' variable calls, until the operating system takes over.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

// The language codes of the setup's strings, in the board's order.
inline constexpr CHAR8 kPlatformLanguageCodes[] = "en-US;fr-FR;zh-Hant;zh-Hans;ja-JP;de-DE;es-ES;ru-RU;ko-KR";

// The board keeps the boot timeout that setup writes to "Timeout" in a
// variable of its own as well: the platform's boot manager writes its own
// value into "Timeout" early at every start, and the board's is put back.
inline constexpr EFI_GUID kBoardTimeoutGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr CHAR16 kBoardTimeoutName[] = u"BoardTimeout";

// The setup's language is kept in a variable of the board's (same GUID) as
// well: the platform knows only a few languages of its own and puts
// "PlatformLang" back to one of them at every start, or refuses the
// board's. While the overlay stands, "PlatformLang" reads as the kept one.
inline constexpr CHAR16 kBoardLanguageName[] = u"BoardLanguage";

// Puts the overlay in front of the runtime services and arranges to take it
// away again at exit from boot services.
EFI_STATUS InstallVariableOverlay();

}  // namespace board

// Image entry: installs the overlay.
EFI_STATUS EFIAPI VariableOverlayEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
