// A small UEFI application that says it has started, on the console and on
// the debug port, tells which boot option it runs as ("BootCurrent") and
// whether "BootNext" is still set, pauses so that a person sees it, and
// returns. The machine tests boot it as a boot option; `make run` puts it
// on the system disk as the removable-media default file.
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"

namespace {

constexpr UINT16 kDebugPort = 0x402;
constexpr UINTN kPauseMicroseconds = 2000000;
constexpr UINTN kLineCapacity = 96;

void Report(const CHAR8 *line) {
  for (const CHAR8 *c = line; *c != '\0'; ++c) IoWrite8(kDebugPort, static_cast<UINT8>(*c));
  IoWrite8(kDebugPort, '\n');
  if (gST->ConOut == nullptr) return;
  CHAR16 wide[kLineCapacity + 2] = {};
  UINTN length = 0;
  for (; line[length] != '\0' && length < kLineCapacity; ++length) wide[length] = static_cast<CHAR16>(line[length]);
  wide[length++] = '\r';
  wide[length] = '\n';
  gST->ConOut->OutputString(gST->ConOut, wide);
}

// The u16 variable's value, or -1 when it is missing or not two bytes.
INT32 ReadU16Variable(const CHAR16 *name) {
  UINT16 value = 0;
  UINTN size = sizeof(value);
  if (EFI_ERROR(gRT->GetVariable(name, &gEfiGlobalVariableGuid, nullptr, &size, &value)) || size != sizeof(value))
    return -1;
  return value;
}

void DescribeVariable(CHAR8 *text, UINTN capacity, const CHAR8 *name, INT32 value) {
  if (value < 0)
    AsciiSPrint(text, capacity, "%a absent", name);
  else
    AsciiSPrint(text, capacity, "%a %04X", name, static_cast<UINT32>(value));
}

}  // namespace

EFI_STATUS EFIAPI HelloEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  Report("Foyer test program started");
  CHAR8 current[32] = {};
  CHAR8 next[32] = {};
  DescribeVariable(current, sizeof(current), "BootCurrent", ReadU16Variable(u"BootCurrent"));
  DescribeVariable(next, sizeof(next), "BootNext", ReadU16Variable(u"BootNext"));
  CHAR8 line[kLineCapacity] = {};
  AsciiSPrint(line, sizeof(line), "Foyer test program: %a, %a", current, next);
  Report(line);
  gBS->Stall(kPauseMicroseconds);
  Report("Foyer test program returns");
  return EFI_SUCCESS;
}
