#include "update/flash/flash_tool.h"

#include "board/file_system/file_system_list.h"
#include "board/post_hooks/flash_capsule.h"
#include "engine/core/util/debug.h"
#include "engine/forms/action_tables.h"
#include "platform/hardware.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/console.h"
#include "resources/board/board_variables.h"
#include "resources/build_settings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/node_pages.h"
#include "update/capsule/capsule_flash.h"
#include "update/flash/file_browser.h"
#include "update/flash/flash_ids.h"
#include "update/flash/flash_page.h"
#include "update/flash/flash_state.h"
#include "update/flash/update_method_page.h"
#include "update/internet/flash_steps.h"
#include "update/internet/internet_update.h"
#include "update/internet/network_stack_switch.h"

FlashToolInternet gFlashToolInternet;

namespace {

// The reset follows the last box by itself after this long (100 ns units).
constexpr UINT64 kResetDelay = 50000000;
constexpr UINT16 kPostCodePort = 0x80;
constexpr UINT8 kResetHangCode = 0x55;

void LockConsoleInput() {
  EFI_CONSOLE_CONTROL_PROTOCOL *control = nullptr;
  if (!EFI_ERROR(gBS->LocateProtocol(&gEfiConsoleControlProtocolGuid, nullptr, reinterpret_cast<void **>(&control))) &&
      control != nullptr) {
    control->LockStdIn(control, const_cast<CHAR16 *>(build_settings::kConsoleLockPassword));
  }
}

void EFIAPI FlashResetTimerCallback(EFI_EVENT, void *) { gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }

[[noreturn]] void ResetBoard() {
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  for (;;) IoWrite8(kPostCodePort, kResetHangCode);
}

// In a flash-update or recovery boot there is no page to go back to.
bool ToolOnlyBoot() { return GetFlashBootMode() != FlashBootMode::Other; }

// The request is answered: the next boot goes on as usual.
EFI_STATUS ClearUpdateRequest() {
  const UINT8 value = 0;
  return gRT->SetVariable(kEnterUpdateName, &kEnterUpdateGuid, kEnterUpdateAttributes, sizeof(value),
                          const_cast<UINT8 *>(&value));
}

void OpenFromMenu(void *) { EnterLumoFlash(); }

// The Internet update's File Info: what the driver it started reports.
void ShowStartedDriverInfo() {
  FlashImageInfo info;
  if (!EFI_ERROR(GetFlashImageInfo(&info))) ShowFlashFileInfo(info);
}

SetupNode *OpenFlashPage() { return gFlashTool.FlashPage; }

}  // namespace

EFI_STATUS EnterLumoFlash() {
  gFlashTool.StorageAvailable = true;
  if (EFI_ERROR(RefreshFileSystemList()) || gFileSystemList.VolumeCount == 0) {
    FreeFileSystemList();
    gFlashTool.StorageAvailable = false;
  }
  StrCpyS(gFlashTool.Path, kMaxFilePathChars + 1, u"fs0:\\");
  ShowFlashFilePath(gFlashTool.Path);
  SetFlashProgressView({BeginFlashProgress, ShowFlashProgress});
  BuildLumoFlashPage();
  if (!gFlashTool.RunningInfoShown) ShowRunningBiosInfo();
  if (gFlashTool.StorageAvailable) FillFileList();
  gFlashTool.ReturnPage = gCurrentFormPageNode;
  gFlashTool.ReturnFocus = gFocusItem;
  ShowPageNode(gFlashTool.FlashPage, nullptr);
  ShowFlashProgressBar(FlashProgressMode::Hidden);
  gCurrentFormPageNode = gFlashTool.FlashPage;
  DebugTrace(0, "Foyer: flash tool opened (%d volumes)\n", static_cast<INT32>(gFileSystemList.VolumeCount));
  for (UINT64 volume = 0; volume < gFileSystemList.VolumeCount; ++volume) {
    DebugTrace(0, "Foyer: flash tool volume %d %s%a\n", static_cast<INT32>(volume), gFileSystemList.SizedNames[volume],
               gFileSystemList.IsUsb[volume] != 0 ? " usb" : "");
  }
  RunPendingFlashUpdate();
  if (!ToolOnlyBoot()) {
    BuildUpdateMethodPage();
    ShowPageNode(gFlashTool.MethodPage, nullptr);
  }
  return ClearUpdateRequest();
}

void ConfirmLeaveLumoFlash() {
  if (ShowMessageBox(static_cast<EFI_STRING_ID>(EngineString::FlashToolTitle),
                     static_cast<EFI_STRING_ID>(EngineString::FlashLeaveQuestion),
                     MessageBoxType::YesNo) != kMessageBoxFirstButton) {
    ShowPageNode(gCurrentFormPageNode, nullptr);
    return;
  }
  if (ToolOnlyBoot()) ResetBoard();
  gCurrentFormPageNode = gFlashTool.ReturnPage;
  gFocusItem = gFlashTool.ReturnFocus;
  ShowPageNode(gFlashTool.ReturnPage, gFlashTool.ReturnFocus);
  gFlashTool.Method = UpdateMethod::None;
  ReleaseFileList();
  FreeFileSystemList();
  DebugTrace(0, "Foyer: flash tool left\n");
}

void FlashPageKeyCallback(SetupNodeItem *, void *, UINT32, void *) {
  if (GetEventLoop()->Key.ScanCode == SCAN_ESC) ConfirmLeaveLumoFlash();
}

void LumoFlashExitHandler(SetupNodeItem *, void *, UINT32, void *) { ConfirmLeaveLumoFlash(); }

void RunPendingFlashUpdate() {
  if (GetFlashBootMode() != FlashBootMode::FlashUpdate) return;
  PoolPtr<CHAR16> errorText = PoolPtr<CHAR16>::AllocateZero(kFlashErrorTextSize * sizeof(CHAR16));
  void *capsule = nullptr;
  UINT64 size = 0;
  FindFlashCapsuleHob(&capsule, &size);
  if (errorText && capsule != nullptr && size != 0) {
    const UINTN length = static_cast<UINTN>(size);
    if (!EFI_ERROR(LoadFlashDriver(capsule, length, false)) &&
        !EFI_ERROR(CheckFlashImage(capsule, length, errorText.get())) &&
        !EFI_ERROR(FlashFirmware(capsule, length, errorText.get()))) {
      RunFlashResetSequence();
    }
  }
  DebugTrace(0, "Foyer: flash tool: the platform's capsule was not written\n");
  ShowMessageBox(static_cast<EFI_STRING_ID>(EngineString::FlashEmptyTitle),
                 static_cast<EFI_STRING_ID>(EngineString::UpdateFailed), MessageBoxType::Ok);
  ShowFlashProgressBar(FlashProgressMode::Hidden);
  ShowPageNode(gFlashTool.FlashPage, nullptr);
}

void RunFlashResetSequence() {
  EFI_EVENT timer = nullptr;
  if (!EFI_ERROR(
          gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_NOTIFY, FlashResetTimerCallback, nullptr, &timer))) {
    gBS->SetTimer(timer, TimerRelative, kResetDelay);
  }
  LockConsoleInput();
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, TRUE);
  DebugTrace(0, "Foyer: flash tool wrote the image, resetting\n");
  ShowMessageBox(static_cast<EFI_STRING_ID>(EngineString::FlashEmptyTitle),
                 static_cast<EFI_STRING_ID>(EngineString::FlashUpdateDone), MessageBoxType::Ok);
  ResetBoard();
}

void RegisterFlashTool() {
  if (MenuActionRecord *row = FindMenuAction(static_cast<UINT8>(MenuAction::FirmwareUpdate)))
    row->Handler = OpenFromMenu;
  gBoardPages.EnterFlashTool = [] { EnterLumoFlash(); };
  gFlashToolInternet = {InternetButtonHandler, EnterInternetUpdate, EnsureNetworkStackEnabled};
  gFlashSteps = {LoadFlashDriver, CheckFlashImage,       GetFlashImageInfo, ShowStartedDriverInfo,
                 FlashFirmware,   RunFlashResetSequence, OpenFlashPage};
}
