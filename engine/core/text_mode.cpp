#include "engine/core/text_mode.h"

#include "engine/forms/text/text_screen_buffer.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"

EFI_STATUS SelectTextMode() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = gST->ConOut;
  if (out == nullptr) return EFI_NOT_READY;
  out->Reset(out, FALSE);
  const UINTN modes = out->Mode != nullptr ? static_cast<UINTN>(out->Mode->MaxMode) : 0;
  for (UINTN mode = 0; mode < modes; ++mode) {
    UINTN columns = 0;
    UINTN rows = 0;
    if (EFI_ERROR(out->QueryMode(out, mode, &columns, &rows))) continue;
    if (columns == gScreenColumns && rows == gScreenRows && !EFI_ERROR(out->SetMode(out, mode))) return EFI_SUCCESS;
  }
  gScreenColumns = kFallbackColumns;
  gScreenRows = kFallbackRows;
  return out->SetMode(out, 0);
}

bool QueryConsoleSize(UINTN *columns, UINTN *rows) {
  *columns = 0;
  *rows = 0;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = gST->ConOut;
  if (out == nullptr || out->Mode == nullptr) return false;
  if (!EFI_ERROR(out->QueryMode(out, static_cast<UINTN>(out->Mode->Mode), columns, rows))) return true;
  *columns = 0;
  *rows = 0;
  return false;
}
