#include "ui/runtime/redraw/console_watch.h"

#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "ui/runtime/redraw/redraw_manager.h"

namespace {

struct ConsoleWatch {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL Protocol{};
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *Console = nullptr;
};
ConsoleWatch gWatch;

EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *Console() { return gWatch.Console; }

// The drawn cells are gone with the next compose.
EFI_STATUS Recompose(EFI_STATUS status) {
  CRedrawManager *redraw = GetRedrawManager();
  redraw->InvalidateView(redraw->GetRootView());
  return status;
}

EFI_STATUS EFIAPI WatchReset(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, BOOLEAN extended) {
  return Recompose(Console()->Reset(Console(), extended));
}
EFI_STATUS EFIAPI WatchOutputString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, const CHAR16 *text) {
  return Recompose(Console()->OutputString(Console(), text));
}
EFI_STATUS EFIAPI WatchTestString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, const CHAR16 *text) {
  return Console()->TestString(Console(), text);
}
EFI_STATUS EFIAPI WatchQueryMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, UINTN mode, UINTN *columns, UINTN *rows) {
  return Console()->QueryMode(Console(), mode, columns, rows);
}
EFI_STATUS EFIAPI WatchSetMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, UINTN mode) {
  return Recompose(Console()->SetMode(Console(), mode));
}
EFI_STATUS EFIAPI WatchSetAttribute(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, UINTN attribute) {
  return Console()->SetAttribute(Console(), attribute);
}
EFI_STATUS EFIAPI WatchClearScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *) {
  return Recompose(Console()->ClearScreen(Console()));
}
// The cursor is drawn where it stands.
EFI_STATUS EFIAPI WatchSetCursorPosition(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, UINTN column, UINTN row) {
  return Recompose(Console()->SetCursorPosition(Console(), column, row));
}
EFI_STATUS EFIAPI WatchEnableCursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *, BOOLEAN visible) {
  return Recompose(Console()->EnableCursor(Console(), visible));
}

void SetConsoleOut(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *console) {
  gST->ConOut = console;
  gST->Hdr.CRC32 = 0;
  UINT32 crc = 0;
  if (!EFI_ERROR(gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &crc))) gST->Hdr.CRC32 = crc;
}

}  // namespace

void StartConsoleWatch() {
  if (gST == nullptr || gST->ConOut == nullptr || gST->ConOut == &gWatch.Protocol) return;
  gWatch.Console = gST->ConOut;
  gWatch.Protocol = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL{
      WatchReset,        WatchOutputString, WatchTestString,        WatchQueryMode,    WatchSetMode,
      WatchSetAttribute, WatchClearScreen,  WatchSetCursorPosition, WatchEnableCursor, gWatch.Console->Mode};
  SetConsoleOut(&gWatch.Protocol);
}

void StopConsoleWatch() {
  if (gST == nullptr || gST->ConOut != &gWatch.Protocol) return;
  // The console stays behind the watch: a driver that kept the watch's
  // protocol from the run still reaches it.
  SetConsoleOut(gWatch.Console);
}
