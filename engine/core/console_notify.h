// Tracking of the console as its protocols arrive: graphics output, console
// control, text input, text output and the core pointer. When the first
// three that make a console are present, the sign-on runs and the POST
// screen starts.
#pragma once

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/graphics.h"

enum class ConsoleBit : UINT32 {
  GraphicsOutput = 1,
  ConsoleControl = 2,
  TextInput = 4,
  TextOutput = 8,
  Pointer = 16,
};
inline constexpr UINT32 kConsoleCompleteMask = 0xB;

struct ConsoleNotifyRecord {
  EFI_HANDLE Handle = nullptr;
  EFI_EVENT Event = nullptr;
  ConsoleBit Bit = ConsoleBit::GraphicsOutput;
  const EFI_GUID *ProtocolGuid = nullptr;
  bool NeedsDevicePath = false;
  void *Registration = nullptr;
  void *Interface = nullptr;
  void **InterfaceOut = nullptr;
};

extern UINT32 gConsoleBits;
extern UINT8 gPostScreenStarted;
extern EFI_GRAPHICS_OUTPUT_PROTOCOL *gGop;
extern CORE_POINTER_PROTOCOL *gCorePointer;

ConsoleNotifyRecord &ConsoleRecord(ConsoleBit bit);

EFI_STATUS RegisterConsoleNotifications();
// Closes every notify event, which also ends its registration.
void CloseConsoleNotifications();

void EFIAPI ConsoleProtocolNotify(EFI_EVENT event, void *record);
void EFIAPI GopReinstallNotify(EFI_EVENT event, void *context);
void RelocateGop();
