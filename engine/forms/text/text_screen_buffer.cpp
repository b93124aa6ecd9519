#include "engine/forms/text/text_screen_buffer.h"

#include "engine/forms/text/screen_flush.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"

TextScreenBuffer *gTextScreen = nullptr;
TextScreenBuffer *gTextScreenShadow = nullptr;
UINTN gScreenColumns = kTextScreenMaxColumns;
UINTN gScreenRows = kTextScreenMaxRows;
UINTN gDirtyRowFirst = kNoDirtyRow;
UINTN gDirtyRowLast = kNoDirtyRow;

void MarkRowsDirty(UINTN first, UINTN last) {
  gDirtyRowFirst = gDirtyRowFirst == kNoDirtyRow || first < gDirtyRowFirst ? first : gDirtyRowFirst;
  gDirtyRowLast = gDirtyRowLast == kNoDirtyRow || last > gDirtyRowLast ? last : gDirtyRowLast;
}

void ClearTextScreenBuffer(TextScreenBuffer &buffer, UINT8 attribute) {
  buffer.Magic = kActiveScreenMagic;
  SetMem(buffer.Attributes, sizeof(buffer.Attributes), attribute);
  for (CHAR16 &cell : buffer.Characters) cell = kBlank;
}

void ResetTextScreen() {
  if (gTextScreen == nullptr) return;
  ClearTextScreenBuffer(*gTextScreen);
  if (gST != nullptr && gST->ConOut != nullptr) {
    gST->ConOut->EnableCursor(gST->ConOut, FALSE);
    gST->ConOut->SetAttribute(gST->ConOut, kPlainTextAttribute);
    gST->ConOut->ClearScreen(gST->ConOut);
    // The console is blank now, whatever the shadow remembers.
    if (gTextScreenShadow != nullptr) ZeroMem(gTextScreenShadow, sizeof(TextScreenBuffer));
  }
  MarkRowsDirty(0, gScreenRows - 1);
}

void ClearConsole(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out) {
  if (out == nullptr) return;
  out->ClearScreen(out);
  if (gTextScreenShadow != nullptr) ZeroMem(gTextScreenShadow, sizeof(TextScreenBuffer));
}

TextScreenBuffer *SaveTextScreen() {
  if (gTextScreen == nullptr) return nullptr;
  auto *saved = static_cast<TextScreenBuffer *>(AllocateCopyPool(sizeof(TextScreenBuffer), gTextScreen));
  if (saved != nullptr) saved->Magic = kSavedScreenMagic;
  return saved;
}

void RestoreTextScreen(TextScreenBuffer *saved) {
  if (saved == nullptr || saved->Magic != kSavedScreenMagic || gTextScreen == nullptr) return;
  if (gTextScreenShadow != nullptr) ZeroMem(gTextScreenShadow, sizeof(TextScreenBuffer));
  CopyMem(gTextScreen, saved, sizeof(TextScreenBuffer));
  gTextScreen->Magic = kActiveScreenMagic;
  MarkRowsDirty(0, gScreenRows - 1);
  FlushScreenBuffer();
  FreePool(saved);
}
