#include "engine/forms/form_browser.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/boot_password.h"
#include "engine/core/cached_values.h"
#include "engine/core/graphical_setup.h"
#include "engine/core/post_hot_keys.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_screen.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/browser_config.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/config_routing.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/formsets/package_notifications.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/text_pages/application_object.h"
#include "engine/forms/timer_events.h"
#include "engine/forms/title_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {

constexpr UINT8 kOneButtonBox = 1;

void ShowSendFormRefusal() {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, &interface))) return;
  auto *postManager = static_cast<POST_MANAGER_PROTOCOL *>(interface);
  UINT8 choice = 0;
  postManager->DisplayMessageBox(const_cast<CHAR16 *>(kSendFormRefusedTitle),
                                 const_cast<CHAR16 *>(kSendFormRefusedText), kOneButtonBox, &choice);
}

// The caller's handles that carry a formset, in its order.
EFI_HII_HANDLE *KeepFormHandles(const EFI_HII_HANDLE *handles, UINTN count, UINTN *kept) {
  *kept = 0;
  PoolPtr<EFI_HII_HANDLE> list(static_cast<EFI_HII_HANDLE *>(AllocateZeroPool(sizeof(EFI_HII_HANDLE) * count)));
  if (!list) return nullptr;
  for (UINTN i = 0; i < count; ++i) {
    UINT64 size = 0;
    PoolPtr<UINT8> package(GetFormPackageFromHiiHandle(handles[i], &size));
    if (package) list[(*kept)++] = handles[i];
  }
  if (*kept == 0) return nullptr;
  return list.release();
}

// The browser runs the setup at application level; the caller gets its
// own level back, whatever it was.
class ApplicationLevelScope {
 public:
  ApplicationLevelScope() : callerTpl_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) { gBS->RestoreTPL(TPL_APPLICATION); }
  ~ApplicationLevelScope() {
    if (callerTpl_ > TPL_APPLICATION) gBS->RaiseTPL(callerTpl_);
  }
  ApplicationLevelScope(const ApplicationLevelScope &) = delete;
  ApplicationLevelScope &operator=(const ApplicationLevelScope &) = delete;

 private:
  EFI_TPL callerTpl_ = TPL_APPLICATION;
};

// A caller's forms hold settings as the setup's do: with an administrator's
// password installed, whoever has not given it is asked as on setup entry,
// and the user's password opens them no more than it opens the setup.
bool CallerMayShowForms() {
  if (CurrentAccessLevel() == AccessLevel::None && (PasswordState() & kAdministratorPasswordInstalled) != 0)
    CheckPasswordOnSetupEntry();
  return CurrentAccessLevel() != AccessLevel::User;
}

EFI_STATUS ShowCallerForms() {
  if (!gVariableCache.Exists()) {
    FreeNvramSnapshot();
    const EFI_STATUS status = InitVariableCache(gVariableCache, nullptr);
    if (EFI_ERROR(status)) return status;
  }
  ApplicationLevelScope applicationLevel;
  FillTitleAndVersionStrings();
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, FALSE);
  const UINT8 enterSetup = gEnterSetup;
  if (gPostTimerEvent != nullptr) CloseEventSafe(&gPostTimerEvent);
  gInSendForm = true;
  // The tables hold the caller's formsets alone while its forms show.
  EFI_STATUS status = LocateHiiProtocols();
  if (!EFI_ERROR(status)) status = LoadAllHiiFormSets();
  if (!EFI_ERROR(status)) status = LaunchGraphicalSetup();
  FreeHiiFormData();
  gInSendForm = false;
  gEnterSetup = enterSetup;
  return status;
}

EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL *, EFI_HII_HANDLE *handles, UINTN handleCount,
                           const EFI_GUID *formSetGuid, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR *,
                           EFI_BROWSER_ACTION_REQUEST *) {
  // One browser at a time: neither the graphical setup nor the text-mode
  // application takes another formset while it runs.
  if (gInGraphicalSetup != 0 || gApplication != nullptr) {
    ShowSendFormRefusal();
    return EFI_UNSUPPORTED;
  }
  EFI_STATUS status = EFI_INVALID_PARAMETER;
  if (handles != nullptr && handleCount != 0) {
    if (gConsoleControl == nullptr) {
      ShowSignOnMessage();
      StartPostScreen();
    }
    UINTN kept = 0;
    PoolPtr<EFI_HII_HANDLE> formHandles(KeepFormHandles(handles, handleCount, &kept));
    if (!formHandles) {
      status = EFI_NOT_FOUND;
    } else if (!CallerMayShowForms()) {
      status = EFI_ACCESS_DENIED;
    } else {
      gSendFormFormSetGuid = formSetGuid;
      gSendFormHandles = formHandles.get();
      gSendFormHandleCount = kept;
      status = ShowCallerForms();
      gSendFormHandles = nullptr;
      gSendFormHandleCount = 0;
      gSendFormFormSetGuid = nullptr;
    }
  }
  // Notifications of the caller's packages concern tables that are gone.
  if (gPackagesChanged != 0) DiscardPendingPackageNotifications();
  gPackagesChanged = 0;
  FreeNvramSnapshot();
  return status;
}

// The variable a callback's BrowserCallback names: by GUID and name among
// the buffer stores (the current formset's when several match, else the
// last), or the variable of the callback itself.
EFI_STATUS ChooseVariable(const EFI_GUID *guid, const CHAR16 *name, UINT32 *index) {
  const FormCallbackContext *context = CurrentCallbackContext();
  if (guid == nullptr) {
    if (context == nullptr || SetupVariableInfo(context->VariableIndex) == nullptr) return EFI_NOT_FOUND;
    *index = context->VariableIndex;
    return EFI_SUCCESS;
  }
  if (name == nullptr) return EFI_NOT_FOUND;
  bool found = false;
  bool ofContext = false;
  for (UINT32 i = 0; i < SetupVariableCount(); ++i) {
    const VariableInfo *info = SetupVariableInfo(i);
    if (info == nullptr || !(info->VendorGuid == *guid)) continue;
    if ((info->Flags & (variable_flags::kEfiVariable | variable_flags::kNameValue)) != 0) continue;
    if (StrnCmp(info->Name, name, sizeof(info->Name) / sizeof(CHAR16)) != 0) continue;
    const bool contextMatch = context != nullptr && info->HiiHandle == reinterpret_cast<UINT64>(context->Handle);
    if (ofContext && !contextMatch) continue;
    *index = i;
    found = true;
    ofContext = contextMatch;
  }
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// The legacy device order is written only while the group being edited
// still exists.
bool LegacyGroupStillListed() {
  return gCurrentLegacyGroup != nullptr && FindBootOption(gCurrentLegacyGroup->Number) != nullptr;
}

EFI_STATUS RetrieveVariable(const VariableInfo &info, const UINT8 *bytes, UINT64 size, UINTN *resultsSize,
                            EFI_STRING results) {
  CHAR16 *headerText = nullptr;
  UINTN headerSize = 0;
  EFI_STATUS status = BuildConfigHeader(info, &headerText, &headerSize);
  PoolPtr<CHAR16> header(headerText);
  if (EFI_ERROR(status)) return status;
  PoolPtr<CHAR16> config;
  status = ConfigFromCachedBlock(bytes, size, header.get(), config.out());
  if (EFI_ERROR(status)) return status;
  const UINTN needed = StrSize(config.get());
  const UINTN given = *resultsSize;
  *resultsSize = needed;
  if (given < needed) return EFI_BUFFER_TOO_SMALL;
  CopyMem(results, config.get(), needed);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL *, UINTN *resultsSize, EFI_STRING results,
                                  BOOLEAN retrieve, const EFI_GUID *guid, const CHAR16 *name) {
  if (!gCallingAllCallbacks && !gInFormCallback) return EFI_UNSUPPORTED;
  if (resultsSize == nullptr || (*resultsSize != 0 && results == nullptr)) return EFI_INVALID_PARAMETER;
  UINT32 index = 0;
  EFI_STATUS status = ChooseVariable(guid, name, &index);
  if (EFI_ERROR(status)) return status;
  const VariableInfo &info = *SetupVariableInfo(index);
  if ((info.Flags & variable_flags::kEfiVariable) != 0) return EFI_INVALID_PARAMETER;
  if ((info.Flags & variable_flags::kNameValue) != 0) return EFI_UNSUPPORTED;
  const VariableCacheEntry *entry = gVariableCache.Entry(index);
  if (entry == nullptr || entry->Buffer == nullptr || entry->Size == 0) return EFI_NOT_FOUND;

  // A zeroed copy of the store's full size: bytes the cache lacks read as 0.
  const UINT64 size = info.Size > entry->Size ? info.Size : entry->Size;
  PoolPtr<UINT8> copy(static_cast<UINT8 *>(AllocateZeroPool(size)));
  if (!copy) return EFI_OUT_OF_RESOURCES;
  CopyMem(copy.get(), entry->Buffer, entry->Size);
  if (retrieve) return RetrieveVariable(info, copy.get(), size, resultsSize, results);

  if (*resultsSize == 0) return EFI_INVALID_PARAMETER;
  status = ConfigToCachedBlock(copy.get(), size, results);
  if (EFI_ERROR(status)) return status;
  if (index == setup_index::kLegacyDevOrder && !LegacyGroupStillListed()) return EFI_NOT_FOUND;
  return SetVariableValue(index, 0, size, copy.get());
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2 = {SendForm, BrowserCallback};

bool FindSendFormStartPage(UINT32 *pageIndex) {
  if (!gInSendForm || pageIndex == nullptr) return false;
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(p, &page)) || !page->HasHandle()) continue;
    if ((page->Flags & page_flags::kNotTopLevel) != 0 || page->ParentPage != 0) continue;
    *pageIndex = p;
    return true;
  }
  return false;
}

namespace {

// Whether the handle outlives the removal of one of its protocols: a handle
// goes away with its last protocol. Unknown counts as going away, so that a
// restore never uses a handle that may no longer exist.
bool KeepsOtherProtocols(EFI_HANDLE handle) {
  PoolPtr<EFI_GUID *> protocols;
  UINTN count = 0;
  return !EFI_ERROR(gBS->ProtocolsPerHandle(handle, protocols.out(), &count)) && count > 1;
}

}  // namespace

void TakeOverFormBrowser2(EFI_HANDLE, RemovedInterface *removed) {
  UINTN size = 0;
  EFI_STATUS status = gBS->LocateHandle(ByProtocol, &gEfiFormBrowser2ProtocolGuid, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL || size == 0) return;
  PoolPtr<EFI_HANDLE> handles = PoolPtr<EFI_HANDLE>::Allocate(size);
  if (!handles) return;
  status = gBS->LocateHandle(ByProtocol, &gEfiFormBrowser2ProtocolGuid, nullptr, &size, handles.get());
  if (EFI_ERROR(status)) return;
  void *interface = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handles[0], &gEfiFormBrowser2ProtocolGuid, &interface))) return;
  const bool handleStays = KeepsOtherProtocols(handles[0]);
  status = gBS->UninstallMultipleProtocolInterfaces(handles[0], &gEfiFormBrowser2ProtocolGuid, interface, nullptr);
  if (!EFI_ERROR(status) && removed != nullptr && interface != &gFormBrowser2) {
    removed->Handle = handleStays ? handles[0] : nullptr;
    removed->Interface = interface;
  }
}

void RestoreFormBrowser2(RemovedInterface &removed) {
  if (removed.Interface == nullptr) return;
  EFI_HANDLE handle = removed.Handle;
  gBS->InstallMultipleProtocolInterfaces(&handle, &gEfiFormBrowser2ProtocolGuid, removed.Interface, nullptr);
  removed = {};
}
