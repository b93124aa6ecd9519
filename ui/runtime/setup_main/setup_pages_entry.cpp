/*
 * Brings up the setup pages and puts the language back when they are left. EnterGraphicalSetup
 * shows the backdrop, loads the engine data and builds the board's pages if that is still to be
 * done, opens the start form and then handles the requests left in variables, so a requested page
 * opens after the start form. The preparation depends on its order: formsets, defaults, variable
 * cache, hooks, board builders. The board is reached through the pointers in gBoardPages, and a
 * null one skips its step. An entry that returns early leaves gSetupPagesFailed set.
 */
#include "ui/runtime/setup_main/setup_pages_entry.h"

#include "engine/core/boot/handshake.h"
#include "engine/core/cached_values.h"
#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/graphical_setup.h"
#include "engine/core/hook_table.h"
#include "engine/core/util/variables.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/formsets/formset_loader.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/board/board_variables.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/pointer/input_panel_bridge.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/engine_rebind.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup_main/entry_snapshot.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_entry.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/layout_helpers.h"

UINT16 gStartFormId = kDefaultStartFormId;
UINT16 gCurrentFormId = 0;
SetupNodeItem *gEntryFocusItem = nullptr;
UINT8 gSavedPlatformLang[kSavedLanguageSize] = {};
SetupInterfaceProtocol *gSetupInterface = nullptr;
SetupNode *gSecureErasePageNode = nullptr;
UINT8 gWizardKind = 1;
SetupNode *gMainNode = nullptr;
bool gSetupPagesFailed = false;

namespace {

constexpr EFI_GUID kSecureEraseGuid = {0x97FF3BFE, 0x6AB4, 0x47A6, {0xB6, 0x64, 0xE1, 0x59, 0x6C, 0x18, 0x1E, 0x78}};
constexpr EFI_GUID kSetupVariableGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
// The byte of "Setup" that chooses the easy mode.
constexpr UINTN kEasyModeOffset = 606;
// The cleared flag is written back with these. SetVariable rejects a rewrite whose attributes
// differ from the stored ones, so they must match those the flag was created with.
constexpr UINT32 kSecureEraseAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
// The board's hardware monitor fills its caches of these on first use.
constexpr UINT32 kMonitorProcessor = 1;
constexpr UINT32 kMonitorBaseClock = 2;

// The backdrop: the whole screen, a little taller than the design.
constexpr INT32 kMainHeight = 786;
constexpr auto kMainLayout =
    layout::Layout(layout::Group(node_id::kMainNode, layout::Rect(0, 0, theme::ScreenWidth, kMainHeight),
                                 layout::Props(layout::Set(layout::Id::BackgroundColor, theme::Page))));

// The item and the node have static storage because gMainNode keeps pointing at them between
// entries.
SetupNodeItem gMainItem;
SetupNode gMain;

// The first call fills the node and applies the layout; later calls find gMainNode set and leave
// it as it is.
void PrepareMainNode() {
  if (gMainNode != nullptr) return;
  gMainItem.Tag = ItemTag::Board;
  gMainItem.Kind = item_kind::kBoardNothing;
  gMain.Item = &gMainItem;
  gMain.TypeCode = WidgetType::PageContainer;
  gMain.NodeId = node_id::kMainNode;
  gMain.Level = UpdateLevel::Content;
  ApplyLayoutTable(&gMain, kMainLayout);
  gMainNode = &gMain;
}

// A one-byte flag variable: 0 when it is missing or empty.
UINT8 ReadFlag(const CHAR16 *name, const EFI_GUID &guid, UINT32 *attributes) {
  // A longer variable is judged by its first byte alone: the bytes 00 01 read as 0.
  UINTN size = 0;
  UINT32 kept = 0;
  PoolPtr<UINT8> value(static_cast<UINT8 *>(ReadVariableAlloc(name, &guid, &kept, &size)));
  if (attributes != nullptr) *attributes = kept;
  return value && size >= 1 ? value[0] : 0;
}

// The variable becomes exactly one byte long, whatever its size was before. The casts are there
// because the runtime service takes non-const pointers.
void WriteFlag(const CHAR16 *name, const EFI_GUID &guid, UINT32 attributes, UINT8 value) {
  gRT->SetVariable(const_cast<CHAR16 *>(name), const_cast<EFI_GUID *>(&guid), attributes, sizeof(value), &value);
}

// Only a successful search is remembered; after a failure the pointer stays null and the next call
// searches again.
SetupInterfaceProtocol *LocateSetupInterface() {
  if (gSetupInterface != nullptr) return gSetupInterface;
  void *interface = nullptr;
  if (!EFI_ERROR(gBS->LocateProtocol(&gSetupInterfaceProtocolGuid, nullptr, &interface)))
    gSetupInterface = static_cast<SetupInterfaceProtocol *>(interface);
  return gSetupInterface;
}

// Byte 606 of the cached "Setup"; a missing or shorter variable reads as 0.
bool EasyModeChosen() {
  UINT8 *buffer = nullptr;
  UINT64 size = 0;
  // With the interface present its answer is final: an error there means no easy mode, and the
  // stored variable is not tried. Its buffer is only read here and not freed, unlike the allocated
  // copy further down.
  if (gSetupInterface != nullptr && gSetupInterface->FindVariableByName != nullptr) {
    if (EFI_ERROR(gSetupInterface->FindVariableByName(u"Setup", &kSetupVariableGuid, &buffer, &size))) return false;
    return buffer != nullptr && size > kEasyModeOffset && buffer[kEasyModeOffset] != 0;
  }
  UINTN stored = 0;
  UINT32 attributes = 0;
  PoolPtr<UINT8> value(static_cast<UINT8 *>(ReadVariableAlloc(u"Setup", &kSetupVariableGuid, &attributes, &stored)));
  // Offset 606 needs at least 607 bytes: a variable of exactly 606 ends at offset 605 and counts
  // as not chosen.
  return value && stored > kEasyModeOffset && value[kEasyModeOffset] != 0;
}

void KeepEntryLanguage() {
  // Two leading zero bytes mean that nothing is kept yet. Once a language is kept, a later
  // preparation cannot replace it with one the user has changed since.
  if (gSavedPlatformLang[0] != 0 || gSavedPlatformLang[1] != 0) return;
  const VariableCacheEntry *language = gVariableCache.Entry(setup_index::kPlatformLanguage);
  if (language == nullptr || language->Buffer == nullptr) return;
  // At most 20 bytes are copied; after a shorter value the rest of the array stays zero.
  CopyMem(gSavedPlatformLang, language->Buffer,
          language->Size < kSavedLanguageSize ? language->Size : kSavedLanguageSize);
}

void ClearDefaultsLoadedMarker() {
  UINT32 index = 0;
  if (FindVariableById(&index) == nullptr) return;
  const UINT16 cleared = 0;
  SetVariableValue(index, 0, sizeof(cleared), &cleared);
}

// Lets a board leave a step out: a null pointer does nothing. Args is deduced from the pointer and
// from the arguments, so their types must agree exactly, as the UINT16 of gStartFormId does.
template <typename... Args>
void Call(void (*builder)(Args...), Args... args) {
  if (builder != nullptr) builder(args...);
}

void BuildBoardPages() {
  // The fan, storage and monitor steps run only with the setup interface located. The page
  // builders below run either way.
  if (LocateSetupInterface() != nullptr) {
    Call(gBoardPages.InitFanData);
    Call(gBoardPages.CollectStorageDeviceInfo);
    if (gBoardPages.GetHardwareMonitorValue != nullptr) {
      UINT64 ignored = 0;
      gBoardPages.GetHardwareMonitorValue(kMonitorProcessor, &ignored);
      gBoardPages.GetHardwareMonitorValue(kMonitorBaseClock, &ignored);
    }
  }
  Call(gBoardPages.BuildSecureErasePage);
  Call(gBoardPages.BuildTuningWizardPage);
  Call(gBoardPages.FillLumoModeSystemInfo);
  Call(gBoardPages.BuildAdvancedModePages);
  // The default favourites go in before the pinlist page is built. A nonzero flag leaves them out,
  // while a missing one reads as 0 and adds them.
  if (ReadFlag(u"CheckFavDelAll", kBoardVariableGuid, nullptr) == 0) Call(gBoardPages.AddDefaultPinlistItems);
  Call(gBoardPages.BuildPinlistPage);
}

// Once per run of the graphical setup.
EFI_STATUS PrepareEnginePages() {
  gEnterSetup = 0;
  SetupEntryProcessing();
  EFI_STATUS status = LoadAllHiiFormSets();
  if (EFI_ERROR(status)) return status;
  CallAllFormCallbacks(EngineAction::FormOpen);
  status = LoadDefaultsTables();
  // The cache is set up only when the defaults tables loaded, since it is given the standard
  // defaults. A failure of either step ends in the same release of the snapshot.
  if (!EFI_ERROR(status)) status = InitVariableCache(gVariableCache, &gStdDefaultsCache);
  if (EFI_ERROR(status)) {
    FreeNvramSnapshot();
    return status;
  }
  CallAllFormCallbacks(EngineAction::Retrieve);
  // Has to follow InitVariableCache, because the language is read from the cache.
  KeepEntryLanguage();
  FreeNvramSnapshot();
  HookAdjustLoadedPages();
  HookSetupDataReady();
  ClearDefaultsLoadedMarker();
  // Comes after the hooks and the cleared marker, so that their changes belong to the entry state
  // and the user's edits come later.
  TakeEntryValueSnapshot();
  BuildBoardPages();
  return EFI_SUCCESS;
}

// A caller of SendForm names its own formset, which lacks the start form:
// its page is opened instead, its node list built when the board has none.
bool OpenSendFormPage() {
  // False sends ShowStartForm on to the normal start form.
  UINT32 page = 0;
  if (!FindSendFormStartPage(&page)) return false;
  ShowPageNode(gRefreshPageNode, nullptr);
  Call(gBoardPages.HideAllFormPages);
  // Set even when the board has no function to open the page, because the back handler finds the
  // current page by this number.
  gCurrentPageId = static_cast<UINT16>(page);
  if (gBoardPages.OpenAdvancedFormPage != nullptr) gBoardPages.OpenAdvancedFormPage(static_cast<UINT16>(page));
  return true;
}

// Needs gRefreshPageNode to be set, which EnterGraphicalSetup checks first. The focus starts on
// the frame's own item and may move as the page opens, so gEntryFocusItem is recorded last on both
// paths.
void ShowStartForm() {
  SetupNode *frame = gRefreshPageNode;
  gFocusItem = frame->Item;
  gCurrentFormPageNode = frame;
  if (OpenSendFormPage()) {
    gEntryFocusItem = gFocusItem;
    return;
  }
  SetupNode *form =
      gBoardPages.FindFormPageByFormId != nullptr ? gBoardPages.FindFormPageByFormId(gStartFormId) : nullptr;
  // May become null, when the board has no finder or no such form. The frame is then still shown,
  // but gCurrentPageId and gCurrentFormId keep their old values.
  gAdvancedFormPageNode = form;
  if (form != nullptr && form->Item != nullptr && form->Item->Data != nullptr)
    gCurrentPageId = static_cast<const PageInfo *>(form->Item->Data)->PageIndex;

  ShowPageNode(frame, nullptr);
  // Hiding comes before the start form's view is made visible; the other way round the form would
  // be hidden again.
  Call(gBoardPages.HideAllFormPages);
  Call(gBoardPages.FocusTopMenuEntry, gStartFormId);
  CView *view = form != nullptr ? NodeView(*form) : nullptr;
  if (view != nullptr) {
    view->SetVisible(true);
    view->BringToFront();
    gCurrentFormId = gStartFormId;
    CView *first = view->GetFirstChild();
    CView *next = first != nullptr ? view->NextFocusable(first) : nullptr;
    if (next != nullptr) GetEventLoop()->BroadcastSetFocus(next);
  }
  gEntryFocusItem = gFocusItem;
}

// What POST asked the pages for: the easy mode, the tuning wizard, the
// secure erase of a drive. A caller of SendForm sees the form it asked
// for, never the easy mode.
void OpenRequestedPages() {
  if (!gInSendForm && EasyModeChosen() && gBoardPages.RefreshLumoModePage != nullptr)
    gBoardPages.RefreshLumoModePage(nullptr);
  UINT32 attributes = 0;
  if (ReadFlag(kWizardRaidFlagName, kBoardVariableGuid, &attributes) != 0) {
    // Cleared before the wizard opens, so that one request opens it once. The attributes just read
    // are passed back, which keeps the rewrite acceptable to SetVariable.
    WriteFlag(kWizardRaidFlagName, kBoardVariableGuid, attributes, 0);
    gWizardKind = 0;
    if (gBoardPages.TuningWizardButtonHandler != nullptr) gBoardPages.TuningWizardButtonHandler(nullptr, nullptr);
  }
  if (ReadFlag(u"SecureErase", kSecureEraseGuid, nullptr) != 0) {
    WriteFlag(u"SecureErase", kSecureEraseGuid, kSecureEraseAttributes, 0);
    // Handled last, so when several requests are pending this page is shown after the others.
    ShowPageNode(gSecureErasePageNode, nullptr);
  }
}

}  // namespace

EFI_STATUS EnterGraphicalSetup() {
  // Assumed failed until the frame is known to exist, so the early returns need not set it.
  gSetupPagesFailed = true;
  // Formsets merged while the pages are up move the tables under them.
  GetEventLoop()->PackageReplayStep = &RunPackageReplayAndRebind;
  PrepareMainNode();
  ShowPageNode(gMainNode, nullptr);
  if (gSetupPagesPrepared == 0) {
    const EFI_STATUS status = PrepareEnginePages();
    if (EFI_ERROR(status)) return status;
    // Set only after success: a failed preparation is tried again by the next entry.
    gSetupPagesPrepared = 1;
  }
  // Without the frame there is nothing to show and no way to leave.
  if (gRefreshPageNode == nullptr) return EFI_NOT_FOUND;
  gSetupPagesFailed = false;
  ShowStartForm();
  OpenRequestedPages();
  return EFI_SUCCESS;
}

void ExitGraphicalSetupCleanup() {
  CloseInputPanel();
  VariableCacheEntry *language = gVariableCache.Entry(setup_index::kPlatformLanguage);
  if (language == nullptr || language->Buffer == nullptr) return;
  // Bounded by both sizes, so neither the cache buffer nor the saved array is overrun: a value of
  // 8 bytes is compared and restored over 8 bytes.
  const UINTN size = language->Size < kSavedLanguageSize ? static_cast<UINTN>(language->Size) : kSavedLanguageSize;
  // An unchanged language ends here, which spares the static pages an update.
  if (CompareMem(language->Buffer, gSavedPlatformLang, size) == 0) return;
  CopyMem(language->Buffer, gSavedPlatformLang, size);
  MarkStaticPagesForUpdate();
}
