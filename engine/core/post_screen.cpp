#include "engine/core/post_screen.h"

#include "engine/core/console_notify.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_state.h"
#include "engine/core/util/variables.h"
#include "engine/forms/boot_hot_keys.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/graphics.h"

EFI_CONSOLE_CONTROL_PROTOCOL *gConsoleControl = nullptr;
UINT8 gQuietBoot = 0;
UINT8 gSignOnShown = 0;

namespace {

UINT8 ReadQuietBoot() {
  UINTN size = 0;
  PoolPtr<UINT8> value(
      static_cast<UINT8 *>(ReadVariableAlloc(kEngineSetupVariableName, &kEngineSetupVariableGuid, nullptr, &size)));
  if (!value || size < kEngineSetupVariableSize) return 0;
  return value[kQuietBootOffset];
}

}  // namespace

void ShowSignOnMessage() {
  gSignOnShown = 1;
  gConsoleControl = static_cast<EFI_CONSOLE_CONTROL_PROTOCOL *>(ConsoleRecord(ConsoleBit::ConsoleControl).Interface);
  gQuietBoot = ReadQuietBoot();
  const bool logo = (gConsoleBits & static_cast<UINT32>(ConsoleBit::GraphicsOutput)) != 0 && gQuietBoot != 0;
  if (logo) gPostState = PostState::QuietBootLogo;
  if (gST->ConOut == nullptr) return;
  if (!logo || gGop == nullptr) gPostState = PostState::TextPostScreen;
  HookAfterSignOn();
}

void StartPostScreen() {
  LoadBootOptionHotKeys();
  if ((gConsoleBits & static_cast<UINT32>(ConsoleBit::GraphicsOutput)) != 0) RelocateGop();
}

void ClearGraphicsScreen() {
  if (gGop == nullptr || gGop->Mode == nullptr || gGop->Mode->Info == nullptr) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  gGop->Blt(gGop, &black, EfiBltVideoFill, 0, 0, 0, 0, gGop->Mode->Info->HorizontalResolution,
            gGop->Mode->Info->VerticalResolution, 0);
}
