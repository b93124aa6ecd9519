#include "engine/forms/text/post_screen_setup.h"

#include "engine/core/console_notify.h"
#include "engine/core/gop_modes.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_logo.h"
#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/core/text_mode.h"
#include "engine/forms/boot_logo_table.h"
#include "engine/forms/text/post_message_area.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

constexpr EFI_GUID kSignOnPictureFile = {0x63819805, 0x67BB, 0x46EF, {0xAA, 0x8D, 0x15, 0x24, 0xA1, 0x9A, 0x01, 0xE4}};
constexpr UINTN kCellPixelHeight = 19;

// Rows of the text grid that the sign-on picture covers.
UINTN DrawSignOnPicture() {
  void *picture = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(ReadPictureFile(kSignOnPictureFile, &picture, &size))) return 0;
  PoolPtr<UINT8> owned(static_cast<UINT8 *>(picture));
  UINTN screenW = 0;
  UINTN screenH = 0;
  GetScreenSize(&screenW, &screenH);
  const UINTN gridW = gScreenColumns * kNarrowGlyphPixels;
  const UINTN gridH = gScreenRows * kCellPixelHeight;
  const INT64 left = screenW > gridW ? static_cast<INT64>((screenW - gridW) / 2) : 0;
  const INT64 top = screenH > gridH ? static_cast<INT64>((screenH - gridH) / 2) : 0;
  UINTN width = 0;
  UINTN height = 0;
  if (EFI_ERROR(DisplayImageAt(owned.get(), size, static_cast<UINT32>(ImageAlignment::TopLeft), left, top, false,
                               &width, &height)))
    height = 0;
  InvalidateBootLogoTable();
  return (height + kCellPixelHeight - 1) / kCellPixelHeight;
}

}  // namespace

void SetupPostScreen() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = gST->ConOut;
  if (out == nullptr) return;
  if (!PostStateAtLeast(PostState::BootMenuRequested)) gPostState = PostState::TextPostScreen;
  if (gConsoleControl != nullptr) gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenText);
  UINTN columns = 0;
  UINTN rows = 0;
  if (!QueryConsoleSize(&columns, &rows)) {
    gScreenRows = kFallbackRows;
    gScreenColumns = kFallbackColumns;
  } else if ((rows > gScreenRows && columns > gScreenColumns) || gGop != nullptr) {
    // On a graphics screen too: the logo may have changed the graphics mode
    // under the console, which then still lays its cells out for the old
    // one; a reset and the mode set anew make it take the screen back.
    SelectTextMode();
  }
  out->EnableCursor(out, FALSE);
  out->SetAttribute(out, kPlainTextAttribute);
  ClearConsole(out);
  if (PostStateAtLeast(PostState::BootMenuRequested)) {
    InvalidateBootLogoTable();
    return;
  }
  UINTN pictureRows = 0;
  if (gGop != nullptr) pictureRows = DrawSignOnPicture();
  ClearConsole(out);
  out->EnableCursor(out, FALSE);
  ShowPostMessageArea(pictureRows);
  HookTextPostScreenReady();
}
