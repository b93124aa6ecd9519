#include "ui/runtime/setup_main/boot_menu.h"

#include "engine/core/boot/boot_now_list.h"
#include "engine/core/boot/boot_selected.h"
#include "engine/core/console_notify.h"
#include "engine/core/gop_modes.h"
#include "engine/core/hook_table.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_content.h"

namespace {

constexpr UINT32 kPointerAbsolute = 3;

}  // namespace

void RunBootMenuFromSetup(CSetupContent &content) {
  UINTN width = 0;
  UINTN height = 0;
  GetScreenSize(&width, &height);
  CScreen *screen = GetScreen();
  screen->CaptureToBackBuffer();
  BeginSetupSession();
  content.RunBootMenu();

  // The booted image gets the pointer as the firmware left it.
  const bool pointer = GetEventLoop()->PointerSource != nullptr && gPointerProtocol != nullptr;
  if (pointer) {
    gPointerProtocol->Disable(gPointerProtocol);
    gPointerProtocol->Hide(gPointerProtocol);
  }
  InvokeHook(HookId::BootMenuSelection, BootSelectedThenOthers);
  if (pointer) {
    gPointerProtocol->SetMode(gPointerProtocol, kPointerAbsolute);
    gPointerProtocol->Enable(gPointerProtocol);
  }
  if (gGop != nullptr) SetNearestGopMode(width, height);
  screen->Flush();
}
