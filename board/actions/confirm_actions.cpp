#include "board/actions/confirm_actions.h"

#include "board/actions/boot_priority_order.h"
#include "board/actions/confirmations.h"
#include "board/easy_mode/easy_mode.h"
#include "board/favourites/pinlist_store.h"
#include "board/front_page/front_pages.h"
#include "board/performance/performance_mode.h"
#include "board/secure_erase/secure_erase_page.h"
#include "engine/core/boot/boot_launch.h"
#include "engine/core/defaults/user_defaults.h"
#include "engine/core/hook_table.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/previous_values.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/save/save_prompts.h"
#include "engine/core/util/debug.h"
#include "engine/core/variable_cache.h"
#include "platform/hardware.h"
#include "platform/memory.h"
#include "platform/services.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup_main/entry_snapshot.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

namespace {

// {C57AD6B7-0515-40A8-9D21-551652854E37}: the UEFI shell in the firmware volume.
constexpr EFI_GUID kShellFileGuid = {0xC57AD6B7, 0x0515, 0x40A8, {0x9D, 0x21, 0x55, 0x16, 0x52, 0x85, 0x4E, 0x37}};
constexpr CHAR16 kRemovableBootFile[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

// {97FF3BFE-6AB4-47A6-B664-E1596C181E78}: asks the next start to open the secure erase.
constexpr EFI_GUID kSecureEraseGuid = {0x97FF3BFE, 0x6AB4, 0x47A6, {0xB6, 0x64, 0xE1, 0x59, 0x6C, 0x18, 0x1E, 0x78}};
constexpr CHAR16 kSecureEraseName[] = u"SecureErase";
constexpr UINT32 kStoredAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

constexpr UINT16 kResetControlPort = 0xCF9;
constexpr UINT8 kFullReset = 0x0E;

void EndSetup() { GetEventLoop()->Quit = true; }

void ShowCurrentPageAgain() { ShowPageNode(gCurrentFormPageNode, gFocusItem); }

// Every value may have changed: the current page and the pages that list
// settings show them again.
void RefreshCurrentPage() {
  MarkNodeForUpdate(gCurrentFormPageNode);
  RefreshCurrentFormPage();
  MarkStaticPagesForUpdate();
  ShowCurrentPageAgain();
}

// The front page becomes the current page. False when the board has none.
bool ShowFrontPage() {
  if (gFrontPageNode == nullptr) return false;
  gCurrentFormPageNode = gFrontPageNode;
  gFocusItem = gFrontPageNode->Item;
  ShowPageNode(gFrontPageNode, gFocusItem);
  DebugTrace(0, "Foyer: front page shown\n");
  return true;
}

// Leaving without saving: a reset stays requested only for values saved
// earlier in this run.
void DiscardChanges() {
  if (gChangesSaved == 0) gResetRequested = 0;
  LoadPreviousValues(FALSE, 0);
  SnapshotOcmrSettings();
  gChangesSaved = 0;
}

// The language saved is the one leaving setup keeps.
void KeepLanguageAsSaved() {
  const VariableCacheEntry *language = gVariableCache.Entry(setup_index::kPlatformLanguage);
  if (language == nullptr || language->Buffer == nullptr) return;
  const UINTN size = language->Size < kSavedLanguageSize ? static_cast<UINTN>(language->Size) : kSavedLanguageSize;
  ZeroMem(gSavedPlatformLang, kSavedLanguageSize);
  CopyMem(gSavedPlatformLang, language->Buffer, size);
}

[[noreturn]] void ResetAtOnce() {
  IoWrite8(kResetControlPort, kFullReset);
  for (;;) CpuPause();
}

EFI_STATUS BootShell() {
  EFI_STATUS status = BootFirmwareVolumeFile(kShellFileGuid);
  if (EFI_ERROR(status)) status = BootFileOnAnyFileSystem(kRemovableBootFile);
  return status;
}

}  // namespace

bool SaveBoardSettings() {
  if (!SaveChanges(nullptr)) return false;
  // Changes are counted from the values saved now.
  TakeEntryValueSnapshot();
  KeepLanguageAsSaved();
  return true;
}

bool SaveBoardSettingsAndRecords() {
  if (!SaveBoardSettings()) return false;
  const EFI_STATUS favourites = SavePinlist();
  const EFI_STATUS frontPage = WriteFrontPageOrder();
  // No working list means the favourites were never opened: nothing to write.
  if ((EFI_ERROR(favourites) && favourites != EFI_NOT_READY) || EFI_ERROR(frontPage)) {
    ReportSettingsNotSaved();
    return false;
  }
  return true;
}

EFI_STATUS ConfirmationOk(UINT32 actionCode) {
  DebugTrace(0, "Foyer: action %d confirmed\n", actionCode);
  switch (static_cast<BoardAction>(actionCode)) {
    case BoardAction::SaveAndExit:
    case BoardAction::SaveAndReset:
      // A refused save stays in setup, with the pop-up closed.
      if (!SaveBoardSettingsAndRecords()) {
        ShowCurrentPageAgain();
        break;
      }
      if (static_cast<BoardAction>(actionCode) == BoardAction::SaveAndReset) gResetRequested = 1;
      EndSetup();
      break;
    case BoardAction::ExitWithoutSaving:
    case BoardAction::ResetWithoutSaving:
      if (static_cast<BoardAction>(actionCode) == BoardAction::ExitWithoutSaving) {
        DiscardChanges();
      } else {
        gResetRequested = 1;
        gChangesSaved = 0;
      }
      EndSetup();
      break;
    case BoardAction::SaveValues:
      if (SaveBoardSettings()) gChangesSaved = 1;
      ShowCurrentPageAgain();
      break;
    case BoardAction::LoadPreviousValues:
      LoadPreviousValues(FALSE, 0);
      SnapshotOcmrSettings();
      RefreshCurrentPage();
      break;
    case BoardAction::LoadOptimizedDefaults:
      HookLoadDefaults(&gStdDefaultsCache, nullptr);
      SnapshotOcmrSettings();
      // The easy mode keeps its mode and boot list apart from the values:
      // it reads them again, or its next store would undo the defaults.
      if (gLumoModePageNode != nullptr && gCurrentFormPageNode == gLumoModePageNode) ReloadLumoModePage();
      RefreshCurrentPage();
      break;
    case BoardAction::SaveUserDefaults:
      SaveUserDefaults();
      KeepLanguageAsSaved();
      ShowCurrentPageAgain();
      break;
    case BoardAction::RestoreUserDefaults:
      RestoreUserDefaults();
      // Overclocking settings restored with their mode are no hand edit.
      SnapshotOcmrSettings();
      RefreshCurrentPage();
      break;
    case BoardAction::LeaveToFrontPage:
      DiscardChanges();
      ExitGraphicalSetupCleanup();
      // Without a front page to return to, the setup ends as for code 2.
      if (!ShowFrontPage()) EndSetup();
      break;
    case BoardAction::WriteBootOrder:
      WritePendingBootOrder();
      if (!ShowFrontPage()) ShowCurrentPageAgain();
      break;
    case BoardAction::BackToFrontPage:
      if (!ShowFrontPage()) ShowCurrentPageAgain();
      break;
    case BoardAction::MessageBoxAnswer:
      AnswerMessageBox(kMessageBoxFirstButton);
      break;
    case BoardAction::SecureEraseDone:
      ResetAtOnce();
    case BoardAction::SecureEraseAgain:
      ShowSecureErasePageAgain();
      break;
    case BoardAction::SecureEraseNext:
    case BoardAction::SecureEraseConfirm:
      ContinueSecureErase();
      break;
    case BoardAction::SecureEraseRun:
      RunSecureErase();
      break;
    case BoardAction::SecureEraseAtRestart: {
      UINT8 request = 1;
      gRT->SetVariable(const_cast<CHAR16 *>(kSecureEraseName), &kSecureEraseGuid, kStoredAttributes, sizeof(request),
                       &request);
      ResetAtOnce();
    }
    case BoardAction::ClearOldPassword:
    case BoardAction::RetryPassword:
    case BoardAction::Information:
    case BoardAction::NoValidFile:
    case BoardAction::Notice:
    case BoardAction::LineLimit:
      ShowCurrentPageAgain();
      break;
    default:
      return BootShell();
  }
  return EFI_SUCCESS;
}

void ConfirmationCancel(UINT32 actionCode) {
  DebugTrace(0, "Foyer: action %d cancelled\n", actionCode);
  switch (static_cast<BoardAction>(actionCode)) {
    case BoardAction::WriteBootOrder:
      if (gBootPriorityPageNode != nullptr) {
        ShowPageNode(gBootPriorityPageNode, nullptr);
      } else {
        ShowCurrentPageAgain();
      }
      break;
    case BoardAction::MessageBoxAnswer:
      AnswerMessageBox(kMessageBoxOtherAnswer);
      ShowCurrentPageAgain();
      break;
    case BoardAction::BackToFrontPage:
      if (gBootPopupNode != nullptr) {
        ShowPageNode(gBootPopupNode, nullptr);
      } else {
        ShowCurrentPageAgain();
      }
      break;
    case BoardAction::SecureEraseDone:
      // The drive is erased: the restart cannot be declined.
      ResetAtOnce();
    case BoardAction::SaveAndExit:
    case BoardAction::ExitWithoutSaving:
    case BoardAction::SaveValues:
    case BoardAction::LoadPreviousValues:
    case BoardAction::LoadOptimizedDefaults:
    case BoardAction::SaveUserDefaults:
    case BoardAction::RestoreUserDefaults:
    case BoardAction::SaveAndReset:
    case BoardAction::ResetWithoutSaving:
    case BoardAction::LeaveToFrontPage:
    case BoardAction::ClearOldPassword:
    case BoardAction::RetryPassword:
    case BoardAction::Information:
    case BoardAction::NoValidFile:
    case BoardAction::Notice:
    case BoardAction::LineLimit:
      ShowCurrentPageAgain();
      break;
    // A declined step of the secure erase goes back to its page.
    case BoardAction::SecureEraseAgain:
    case BoardAction::SecureEraseNext:
    case BoardAction::SecureEraseConfirm:
    case BoardAction::SecureEraseRun:
    case BoardAction::SecureEraseAtRestart:
      ShowSecureErasePageAgain();
      break;
    default:
      if (!ShowFrontPage()) ShowCurrentPageAgain();
      break;
  }
}
