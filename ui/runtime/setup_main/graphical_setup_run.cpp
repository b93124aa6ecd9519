#include "ui/runtime/setup_main/graphical_setup_run.h"

#include "engine/core/hook_table.h"
#include "engine/core/reset_request.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/protocols/image_provider.h"
#include "resources/build_settings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/loop/pointer_source.h"
#include "ui/runtime/pointer/input_panel_bridge.h"
#include "ui/runtime/redraw/console_watch.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/setup_main/graphical_setup_main.h"
#include "ui/runtime/setup_main/setup_content.h"
#include "ui/runtime/setup_main/setup_fonts.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

EFI_GRAPHICS_OUTPUT_PROTOCOL *gGraphicsOutput = nullptr;
UINT32 gScreenWidth = 0;
UINT32 gScreenHeight = 0;
float gScaleX = 1.0f;
float gScaleY = 1.0f;
CORE_POINTER_PROTOCOL *gPointerProtocol = nullptr;
UINT8 gSetupPagesPrepared = 0;

bool PointerServiceBusy() {
  return gPointerProtocol != nullptr && gPointerProtocol->IsBusy != nullptr &&
         gPointerProtocol->IsBusy(gPointerProtocol);
}

namespace {

constexpr UINT32 kDesignWidth = 1024;
constexpr UINT32 kDesignHeight = 768;

// Core pointer modes and the input mode the setup reads it in.
constexpr UINT32 kPointerAbsolute = 3;
constexpr UINT32 kPointerInputMode = 2;

// The chipset's reset-control register: with the full-reset bit set, this
// command resets the whole platform.
constexpr UINT16 kResetControlPort = 0xCF9;
constexpr UINT8 kFullResetBit = 0x08;
constexpr UINT8 kResetCommand = 0x0E;

CPointerSource *gPointerSource = nullptr;

void ReadScreenSize() {
  gScreenWidth = gGraphicsOutput->Mode->Info->HorizontalResolution;
  gScreenHeight = gGraphicsOutput->Mode->Info->VerticalResolution;
  // Worked out again on every run: a run in another mode must not keep the
  // factors of the last.
  gScaleX = static_cast<float>(gScreenWidth) / static_cast<float>(kDesignWidth);
  gScaleY = static_cast<float>(gScreenHeight) / static_cast<float>(kDesignHeight);
}

bool StartPointer() {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gCorePointerProtocolGuid, nullptr, &interface)) || interface == nullptr) {
    gPointerProtocol = nullptr;
    return false;
  }
  gPointerProtocol = static_cast<CORE_POINTER_PROTOCOL *>(interface);
  gPointerProtocol->SetArea(gPointerProtocol, 0, 0, gScreenWidth, gScreenHeight);
  gPointerProtocol->SetMode(gPointerProtocol, kPointerAbsolute);
  gPointerProtocol->SetInputMode(gPointerProtocol, kPointerInputMode);

  CEventLoop *loop = GetEventLoop();
  loop->PointerSource = nullptr;
  delete gPointerSource;
  gPointerSource = new CPointerSource(gPointerProtocol);
  gPointerSource->SetOverlay(GetInputPanelOverlay());
  loop->PointerSource = gPointerSource;
  return true;
}

IMAGE_PROVIDER_PROTOCOL *LocateImageProvider() {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gImageProviderProtocolGuid, nullptr, &interface))) return nullptr;
  return static_cast<IMAGE_PROVIDER_PROTOCOL *>(interface);
}

// A requested reset does not come back: when the chipset's register does
// not reset the platform, the firmware's reset does.
[[noreturn]] void ResetAfterSetup() {
  HookBeforeSetupReset();
  if ((IoRead8(kResetControlPort) & kFullResetBit) != 0) IoWrite8(kResetControlPort, kResetCommand);
  gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
  for (;;) CpuPause();
}

}  // namespace

void SelectSetupGraphicsMode() {
  if (gGraphicsOutput == nullptr || gGraphicsOutput->Mode == nullptr) return;
  for (UINT32 mode = 0;; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION *info = nullptr;
    if (EFI_ERROR(gGraphicsOutput->QueryMode(gGraphicsOutput, mode, &size, &info)) || info == nullptr) return;
    const bool setupMode = info->HorizontalResolution == build_settings::kSetupScreenWidth &&
                           info->VerticalResolution == build_settings::kSetupScreenHeight;
    FreePool(info);
    if (setupMode) {
      gGraphicsOutput->SetMode(gGraphicsOutput, mode);
      return;
    }
  }
}

void StopGraphicalSetupInput() {
  if (gPointerProtocol != nullptr) gPointerProtocol->Hide(gPointerProtocol);
  CloseInputPanel();
  FreeSetupFonts();
}

EFI_STATUS RunGraphicalSetup(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, &interface)) || interface == nullptr)
    return EFI_NOT_FOUND;
  gGraphicsOutput = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(interface);
  SelectSetupGraphicsMode();
  ReadScreenSize();
  GetScreen()->Attach(gGraphicsOutput, gScreenWidth, gScreenHeight);
  if (!StartPointer()) return EFI_NOT_FOUND;
  DebugTrace(0, "Foyer: graphical setup at %dx%d\n", gScreenWidth, gScreenHeight);

  // The board's pictures are served for the run.
  IMAGE_PROVIDER_PROTOCOL *images = LocateImageProvider();
  if (images != nullptr) images->RegisterPackage(images, &gBoardImagePackageGuid);
  // Without content, or with pages that could not be loaded, there is
  // nothing to show or change: the run ends at once, and the handshake
  // must treat it as no setup, or a machine with nothing to boot would
  // enter it again and again without a pause.
  const bool hasContent = GetSetupContent() != nullptr;
  StartConsoleWatch();
  GraphicalSetupMain();
  StopConsoleWatch();
  if (images != nullptr) images->ReleasePackage(images, &gBoardImagePackageGuid);

  GetScreen()->Clear();
  StopGraphicalSetupInput();
  if (gSetupPagesPrepared != 0) {
    SetupEngineStartCleanup(EFI_SUCCESS);
    gSetupPagesPrepared = 0;
  }
  if (gResetRequested != 0) ResetAfterSetup();
  return hasContent && !gSetupPagesFailed ? EFI_SUCCESS : EFI_NOT_FOUND;
}
