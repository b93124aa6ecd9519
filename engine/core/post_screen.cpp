#include "engine/core/post_screen.h"

#include "engine/core/console_notify.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/gop_modes.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_hot_keys.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_state.h"
#include "engine/core/sign_on_text.h"
#include "engine/core/text_mode.h"
#include "engine/forms/boot_hot_keys.h"
#include "engine/forms/boot_logo_table.h"
#include "engine/forms/text/post_message_area.h"
#include "engine/forms/text/post_screen_setup.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/graphics.h"

EFI_CONSOLE_CONTROL_PROTOCOL *gConsoleControl = nullptr;
UINT8 gQuietBoot = 0;
UINT8 gSignOnShown = 0;

namespace {

UINT8 ReadQuietBoot() {
  const std::optional<EngineSetupVariable> variable = ReadEngineSetupVariable();
  return variable ? variable->QuietBoot : 0;
}

bool GraphicsArrived() { return (gConsoleBits & static_cast<UINT32>(ConsoleBit::GraphicsOutput)) != 0; }

void FitTextScreenToConsole() {
  UINTN columns = 0;
  UINTN rows = 0;
  if (!QueryConsoleSize(&columns, &rows)) {
    gScreenColumns = kFallbackColumns;
    gScreenRows = kFallbackRows;
    return;
  }
  if (columns < gScreenColumns && rows < gScreenRows) {
    RepackScreenBufferRows(columns);
    gScreenColumns = columns;
    gScreenRows = rows;
  } else if (columns > gScreenColumns && rows > gScreenRows && gQuietBoot == 0) {
    SelectTextMode();
  }
}

// The whole graphics screen, to put back after the password box.
struct SavedScreen {
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Pixels;
  UINTN Width = 0;
  UINTN Height = 0;
};

SavedScreen SaveGraphicsScreen() {
  SavedScreen saved;
  GetScreenSize(&saved.Width, &saved.Height);
  if (saved.Width == 0 || saved.Height == 0) return saved;
  saved.Pixels = PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>::Allocate(saved.Width * saved.Height *
                                                                  sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  if (saved.Pixels &&
      EFI_ERROR(gGop->Blt(gGop, saved.Pixels.get(), EfiBltVideoToBltBuffer, 0, 0, 0, 0, saved.Width, saved.Height, 0)))
    saved.Pixels.reset();
  return saved;
}

void RestoreLogoScreen(SavedScreen &saved) {
  if (saved.Pixels) {
    if (gConsoleControl != nullptr) gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenGraphics);
    UINTN width = 0;
    UINTN height = 0;
    GetScreenSize(&width, &height);
    if (width != saved.Width || height != saved.Height) SetNearestGopMode(saved.Width, saved.Height);
    gGop->Blt(gGop, saved.Pixels.get(), EfiBltBufferToVideo, 0, 0, 0, 0, saved.Width, saved.Height, 0);
  }
  if (gST->ConOut != nullptr && (gQuietBoot == 0 || gGop == nullptr)) {
    if (gTextScreenShadow != nullptr) SetMem(gTextScreenShadow, sizeof(TextScreenBuffer), 0);
    ClearGraphicsScreen();
    InvalidateBootLogoTable();
    SetupPostScreen();
  }
  saved.Pixels.reset();
}

}  // namespace

void ShowSignOnMessage() {
  gSignOnShown = 1;
  gConsoleControl = static_cast<EFI_CONSOLE_CONTROL_PROTOCOL *>(ConsoleRecord(ConsoleBit::ConsoleControl).Interface);
  gQuietBoot = ReadQuietBoot();
  FitTextScreenToConsole();
  // The POST screen has no line for the sign-on text: it is formatted and
  // freed unshown.
  FormatSignOnText();
  if (GraphicsArrived() && gQuietBoot != 0) {
    gPostState = PostState::QuietBootLogo;
    if (gConsoleControl != nullptr) gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenGraphics);
    HookDrawPostLogo();
    ShowProgressBarOverLogo();
  }
  if (gST->ConOut == nullptr) return;
  if (gQuietBoot == 0 || gGop == nullptr) {
    ClearGraphicsScreen();
    InvalidateBootLogoTable();
    SetupPostScreen();
  }
  HookAfterSignOn();
}

void StartPostScreen() {
  LoadBootOptionHotKeys();
  SavedScreen saved;
  if (GraphicsArrived()) {
    RelocateGop();
    if (gQuietBoot != 0 && gGop != nullptr) saved = SaveGraphicsScreen();
  }
  if ((HookCheckPostPassword() & 0xFF) != 0) RestoreLogoScreen(saved);
  StartPostKeyTimer();
}

void ClearGraphicsScreen() {
  UINTN width = 0;
  UINTN height = 0;
  GetScreenSize(&width, &height);
  if (width == 0 || height == 0) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  gGop->Blt(gGop, &black, EfiBltVideoFill, 0, 0, 0, 0, width, height, 0);
}
