// The runtime's fatal stop, and abort().
#include "platform/crt/fatal.h"

#include "platform/hardware.h"

namespace {

// QEMU's debug console; a board without one ignores the writes.
constexpr UINT16 kDebugPort = 0x402;

void WriteDebug(const char *text) {
  for (; *text != '\0'; ++text) IoWrite8(kDebugPort, static_cast<UINT8>(*text));
}

}  // namespace

void CrtFatal(const char *what) {
  WriteDebug("Foyer: fatal: ");
  WriteDebug(what);
  WriteDebug("\n");
  for (;;) __asm__ volatile("cli; hlt");
}

extern "C" void abort() { CrtFatal("abort"); }
