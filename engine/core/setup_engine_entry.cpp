#include "engine/core/setup_engine_entry.h"

#include "engine/core/board_hooks.h"
#include "engine/core/console_notify.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_hot_keys.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_data.h"
#include "engine/core/util/debug.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/boot_hot_keys.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/form_browser.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "engine/forms/text_pages/application_object.h"
#include "engine/forms/timer_events.h"
#include "engine/forms/varstores/refresh_events.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/hii.h"
#include "resources/engine_strings.h"

EFI_HII_HANDLE gEngineHiiHandle = nullptr;
EFI_HANDLE gPostManagerHandle = nullptr;
PostState gPostState = PostState::DriverEntry;

namespace {

constexpr EFI_STRING_ID kSetupTitleStringId = static_cast<EFI_STRING_ID>(EngineString::SetupTitle);
constexpr EFI_STRING_ID kSetupVersionStringId = static_cast<EFI_STRING_ID>(EngineString::VersionLine);

// What start-up installed beyond plain memory, for undoing a failed start.
struct InstalledProtocols {
  bool PostManager = false;
  bool FormBrowser = false;
  bool BootLogo = false;
  RemovedInterface PreviousFormBrowser;
};
InstalledProtocols gInstalled;

void RegisterEngineStrings(EFI_HANDLE imageHandle) {
  EFI_HII_PACKAGE_LIST_HEADER *packageList = nullptr;
  EFI_STATUS status =
      gBS->OpenProtocol(imageHandle, &gEfiHiiPackageListProtocolGuid, reinterpret_cast<void **>(&packageList),
                        imageHandle, nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL);
  EFI_HII_DATABASE_PROTOCOL *database = nullptr;
  if (!EFI_ERROR(status))
    status = gBS->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, reinterpret_cast<void **>(&database));
  if (!EFI_ERROR(status)) status = database->NewPackageList(database, packageList, nullptr, &gEngineHiiHandle);
  if (EFI_ERROR(status)) gEngineHiiHandle = nullptr;
  DebugTrace(0, "Foyer: engine strings registered: %r\n", status);
}

void RemoveEngineStrings() {
  if (gEngineHiiHandle == nullptr) return;
  EFI_HII_DATABASE_PROTOCOL *database = nullptr;
  if (!EFI_ERROR(gBS->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, reinterpret_cast<void **>(&database))))
    database->RemovePackageList(database, gEngineHiiHandle);
  gEngineHiiHandle = nullptr;
}

EFI_STATUS AllocateTextScreens() {
  FreePoolAndNull(gTextScreen);
  FreePoolAndNull(gTextScreenShadow);
  gTextScreenShadow = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
  gTextScreen = static_cast<TextScreenBuffer *>(AllocatePool(sizeof(TextScreenBuffer)));
  if (gTextScreen == nullptr || gTextScreenShadow == nullptr) return EFI_OUT_OF_RESOURCES;
  ClearTextScreenBuffer(*gTextScreen, kPlainTextAttribute);
  return EFI_SUCCESS;
}

void ForceScreenHeaderStrings() {
  if (gSetupDataScreenHeader == nullptr) return;
  if (gSetupDataScreenHeader->TitleStringId != kSetupTitleStringId)
    gSetupDataScreenHeader->TitleStringId = kSetupTitleStringId;
  if (gSetupDataScreenHeader->VersionStringId != kSetupVersionStringId)
    gSetupDataScreenHeader->VersionStringId = kSetupVersionStringId;
}

EFI_STATUS InstallEngineProtocols() {
  EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(&gPostManagerHandle, &gPostManagerProtocolGuid,
                                                             &gPostManagerProtocol, nullptr);
  if (EFI_ERROR(status)) return status;
  gInstalled.PostManager = true;

  // The driver works without its browser or the logo protocol, so their
  // installations do not decide the start.
  TakeOverFormBrowser2(gImageHandle, &gInstalled.PreviousFormBrowser);
  gInstalled.FormBrowser = !EFI_ERROR(gBS->InstallMultipleProtocolInterfaces(
      &gPostManagerHandle, &gEfiFormBrowser2ProtocolGuid, &gFormBrowser2, nullptr));
  gInstalled.BootLogo = !EFI_ERROR(gBS->InstallMultipleProtocolInterfaces(
      &gPostManagerHandle, &gBootLogoInvalidateProtocolGuid, &gBootLogoInvalidateProtocol, nullptr));
  return EFI_SUCCESS;
}

void UninstallEngineProtocols() {
  if (gInstalled.BootLogo)
    gBS->UninstallMultipleProtocolInterfaces(gPostManagerHandle, &gBootLogoInvalidateProtocolGuid,
                                             &gBootLogoInvalidateProtocol, nullptr);
  if (gInstalled.FormBrowser)
    gBS->UninstallMultipleProtocolInterfaces(gPostManagerHandle, &gEfiFormBrowser2ProtocolGuid, &gFormBrowser2,
                                             nullptr);
  if (gInstalled.PostManager)
    gBS->UninstallMultipleProtocolInterfaces(gPostManagerHandle, &gPostManagerProtocolGuid, &gPostManagerProtocol,
                                             nullptr);
  RestoreFormBrowser2(gInstalled.PreviousFormBrowser);
  gInstalled = {};
  gPostManagerHandle = nullptr;
}

// Undoes everything a failed start registered or allocated, so that the
// driver unloads without a trace.
EFI_STATUS FailStartup(EFI_STATUS status) {
  CloseConsoleNotifications();
  CloseEventSafe(&gPostTimerEvent);
  UninstallEngineProtocols();
  UninstallPostStatusProtocol();
  FreeVariableCache(gVariableCache);
  FreeNvramSnapshot();
  FreeProgressRecord();
  ReleaseSetupDataBlob();
  FreeGlyphWidthTable();
  FreeBootKeyOptions();
  FreePoolAndNull(gTextScreen);
  FreePoolAndNull(gTextScreenShadow);
  RemoveEngineStrings();
  DebugTrace(0, "Foyer: start-up finished: %r\n", status);
  return status;
}

EFI_STATUS StartEngine(EFI_HANDLE imageHandle) {
  RegisterEngineStrings(imageHandle);
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  status = AllocateTextScreens();
  if (EFI_ERROR(status)) return status;

  status = LoadSetupDataBlob(imageHandle);
  if (EFI_ERROR(status)) return SetupEngineStartCleanup(status);
  status = ParseSetupDataHeader();
  if (EFI_ERROR(status)) return status;
  status = AllocateProgressRecord();
  if (EFI_ERROR(status)) return status;
  ForceScreenHeaderStrings();
  DebugTrace(0, "Foyer: setup data loaded: %d pages, %d variables\n", SetupDataPageCount(), SetupVariableCount());

  status = InitVariableCache(gVariableCache, nullptr);
  if (EFI_ERROR(status)) return status;
  HookDriverEntry();
  gPostState = PostState::DriverEntry;

  status = InstallEngineProtocols();
  if (EFI_ERROR(status)) return status;
  return RegisterConsoleNotifications();
}

}  // namespace

EFI_STATUS EFIAPI SetupEngineEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  RecordImageServices(imageHandle, systemTable);
  DebugTrace(0, "Foyer: driver entry\n");
  const EFI_STATUS status = StartEngine(imageHandle);
  if (EFI_ERROR(status)) return FailStartup(status);
  DebugTrace(0, "Foyer: start-up finished: %r\n", status);
  return status;
}

EFI_STATUS SetupEngineStartCleanup(EFI_STATUS status) {
  DestroyApplication();
  CloseAllRefreshIdEvents();
  // The forms hear that they close while their values are still cached.
  CallAllFormCallbacks(EngineAction::FormClose);
  FreeVariableCache(gVariableCache);
  // Frees the merged tables and points the page base back at the blob,
  // which stays loaded for the boot flow's page choice.
  FreeHiiFormData();
  FreeGlyphWidthTable();
  if (gST != nullptr && gST->ConOut != nullptr) {
    gST->ConOut->Reset(gST->ConOut, FALSE);
    gST->ConOut->ClearScreen(gST->ConOut);
    gST->ConOut->EnableCursor(gST->ConOut, FALSE);
  }
  return status;
}
