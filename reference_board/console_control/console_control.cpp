#include "reference_board/console_control/console_control.h"

#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/graphics.h"

namespace {

struct ConsoleControl {
  EFI_CONSOLE_CONTROL_PROTOCOL Protocol{};
  EFI_CONSOLE_CONTROL_SCREEN_MODE Mode = EfiConsoleControlScreenText;
};

ConsoleControl gConsoleControl;

bool GraphicsOutputExists() {
  void *gop = nullptr;
  return !EFI_ERROR(gBS->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, &gop));
}

EFI_STATUS EFIAPI GetMode(EFI_CONSOLE_CONTROL_PROTOCOL *This, EFI_CONSOLE_CONTROL_SCREEN_MODE *mode,
                          BOOLEAN *gopUgaExists, BOOLEAN *stdInLocked) {
  if (mode == nullptr) return EFI_INVALID_PARAMETER;
  *mode = gConsoleControl.Mode;
  if (gopUgaExists != nullptr) *gopUgaExists = GraphicsOutputExists() ? TRUE : FALSE;
  if (stdInLocked != nullptr) *stdInLocked = FALSE;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(EFI_CONSOLE_CONTROL_PROTOCOL *This, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (mode != EfiConsoleControlScreenText && mode != EfiConsoleControlScreenGraphics) return EFI_INVALID_PARAMETER;
  if (mode == EfiConsoleControlScreenGraphics && !GraphicsOutputExists()) return EFI_UNSUPPORTED;
  gConsoleControl.Mode = mode;
  return EFI_SUCCESS;
}

// The board has no password lock on the console input.
EFI_STATUS EFIAPI LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL *This, CHAR16 *password) { return EFI_UNSUPPORTED; }

}  // namespace

EFI_STATUS EFIAPI ConsoleControlEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  gConsoleControl.Protocol.GetMode = GetMode;
  gConsoleControl.Protocol.SetMode = SetMode;
  gConsoleControl.Protocol.LockStdIn = LockStdIn;
  EFI_HANDLE handle = gST->ConsoleOutHandle;
  return gBS->InstallProtocolInterface(&handle, &gEfiConsoleControlProtocolGuid, EFI_NATIVE_INTERFACE,
                                       &gConsoleControl.Protocol);
}
