#include "engine/core/boot/handshake.h"

#include "engine/forms/boot_logo_table.h"

#include "engine/core/board_requests.h"
#include "engine/core/boot/boot_flow_message.h"
#include "engine/core/boot/boot_flow_table.h"
#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/boot/legacy_order.h"
#include "engine/core/boot/option_variables.h"
#include "engine/core/boot_password.h"
#include "engine/core/console_notify.h"
#include "engine/core/ensure_setup_variables.h"
#include "engine/core/graphical_setup.h"
#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/hook_table.h"
#include "engine/core/language_table.h"
#include "engine/core/post_hot_keys.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_data.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/core/util/named_event.h"
#include "engine/core/util/variables.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/boot_logo_table.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/timer_events.h"
#include "engine/forms/title_strings.h"
#include "platform/byte_reader.h"
#include "platform/hardware.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/board/board_variables.h"
#include "resources/engine_strings.h"

UINT64 gHandshakeDepth = 0;
UINT8 gEnterSetup = 0;
UINT8 gBootFlowBlocked = 0;
UINTN gBootFlowStartPage = kNoStartPage;

namespace {

constexpr EFI_GUID kTpmBootFlowGuid = {0xB6460A49, 0x0AC1, 0x484F, {0xAE, 0x58, 0xF1, 0x6E, 0xB2, 0x39, 0xDB, 0x3D}};
constexpr EFI_GUID kCmosFailFlagGuid = {0xC89DC9C7, 0x5105, 0x472C, {0xA7, 0x43, 0xB1, 0x62, 0x1E, 0x14, 0x2B, 0x41}};
constexpr EFI_GUID kSetupVariableGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr EFI_GUID kSetupOnErrorStateGuid = {
    0x3EBBF3E6, 0x455B, 0x4526, {0x86, 0x45, 0xAE, 0x5D, 0xF3, 0x27, 0xFB, 0xCD}};
constexpr EFI_GUID kSetupOnErrorCheckGuid = {
    0xE9B69347, 0x0A01, 0x43BE, {0x99, 0xC1, 0x85, 0xC0, 0xE1, 0x46, 0xD4, 0xE0}};
constexpr EFI_GUID kBeforeTimeoutCheckEvent = {
    0xFEF8E123, 0x4A35, 0x404C, {0x94, 0x95, 0xDC, 0xCE, 0x76, 0x37, 0x11, 0xEF}};
constexpr EFI_GUID kWaitStartEvent = {0x1CBFC9B6, 0x7F1E, 0x4E9E, {0x80, 0x1F, 0xFB, 0xCE, 0x4D, 0x92, 0xA7, 0x6D}};
constexpr EFI_GUID kWaitEndEvent = {0xCAD40D6E, 0xC871, 0x4398, {0x91, 0x0D, 0x2D, 0x74, 0xEE, 0x94, 0x71, 0x1A}};
constexpr EFI_GUID kFirstBootAttemptEvent = {
    0xC48D651C, 0x9D0E, 0x4CE7, {0xAD, 0x39, 0xED, 0xD1, 0xAB, 0x83, 0x6B, 0x30}};
constexpr EFI_GUID kBeforeShellEvent = {0x06449BC5, 0x4494, 0x4F8C, {0x87, 0x73, 0x1D, 0x24, 0x64, 0xC0, 0xE7, 0xEC}};
constexpr EFI_GUID kShellFile = {0xC57AD6B7, 0x0515, 0x40A8, {0x9D, 0x21, 0x55, 0x16, 0x52, 0x85, 0x4E, 0x37}};

constexpr UINT32 kBootFlowAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr UINT16 kDefaultTimeoutSeconds = 10;
constexpr UINT16 kTimeoutUnlimited = 0xFFFF;
constexpr UINT16 kLongestTimeoutSeconds = 6553;
constexpr UINT32 kLongestTimeoutTenths = 65534;
constexpr UINT64 kTenthOfSecond = 1000000;  // 100 ns units
constexpr UINT64 kKeyboardPollPeriod = kTenthOfSecond;
constexpr UINTN kOneSecondMicroseconds = 1000000;
constexpr UINT16 kKeyboardStatusPort = 0x64;
constexpr UINT16 kPostCodePort = 0x80;
constexpr UINT8 kKeyboardOutputFull = 0x01;
constexpr UINTN kSetupErrorByteOffset = 38;
constexpr UINTN kSetupVariableSize = 621;
constexpr EFI_STATUS kEnterSetupAnswer = 0x88000001;
constexpr UINTN kEngineSetupVariableSize = 81;
constexpr UINTN kCmosFailByte = 1;

// The platform's setup-on-error state: flag bytes and two functions at
// fixed places.
#pragma pack(push, 1)
struct SetupOnErrorState {
  UINT8 Reserved0;
  UINT8 ErrorPending;
  UINT8 PromptPending;
  UINT8 Reserved1[5];
  EFI_STATUS(EFIAPI *AskUser)(UINT8 *enterSetup);
  UINT8 Reserved2[16];
  EFI_STATUS(EFIAPI *Refresh)();
};
#pragma pack(pop)
static_assert(offsetof(SetupOnErrorState, AskUser) == 8);
static_assert(offsetof(SetupOnErrorState, Refresh) == 32);

struct SetupOnErrorCheck {
  EFI_STATUS(EFIAPI *Evaluate)(SetupOnErrorState *state);
};

UINT32 ReadU32Variable(const CHAR16 *name, const EFI_GUID &guid) {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(static_cast<UINT8 *>(ReadVariableAlloc(name, &guid, &attributes, &size)));
  if (!value) return 0;
  ByteReader in(value.get(), size);
  const UINT32 result = in.U32();
  return in.Ok() ? result : 0;
}

UINT32 StoredBootFlow() { return ReadU32Variable(u"BootFlow", gBootFlowVariableGuid); }

void WriteBootFlow(UINT32 value) {
  gRT->SetVariable(u"BootFlow", &gBootFlowVariableGuid, kBootFlowAttributes, sizeof(value), &value);
}

// "BootFlow", or "TPMBootFlow" when that one is set.
const BootFlowRecord *CurrentBootFlowRecord() {
  UINT32 value = StoredBootFlow();
  const UINT32 tpm = ReadU32Variable(u"TPMBootFlow", kTpmBootFlowGuid);
  if (tpm != 0) value = tpm;
  return FindBootFlowRecord(value);
}

// Tenths of a second to wait; kTimeoutUnlimited tenths means no limit.
struct Timeout {
  bool Unlimited = false;
  UINT32 Tenths = 0;
};

Timeout ReadTimeout() {
  UINT64 size = 0;
  PoolPtr<UINT8> value(ReadVariableByIndex(static_cast<UINT32>(SetupVariableIndex::Timeout), &size));
  UINT16 seconds = kDefaultTimeoutSeconds;
  ByteReader in(value.get(), value ? static_cast<UINTN>(size) : 0);
  const UINT16 stored = in.U16();
  if (in.Ok()) {
    seconds = stored;
  } else if (const VariableInfo *info = SetupVariableInfo(static_cast<UINT32>(SetupVariableIndex::Timeout))) {
    gRT->SetVariable(info->Name, &info->VendorGuid, info->Attributes, sizeof(seconds), &seconds);
  }
  if (seconds == kTimeoutUnlimited) return {true, 0};
  if (seconds >= kLongestTimeoutSeconds) return {false, kLongestTimeoutTenths};
  return {false, static_cast<UINT32>(seconds) * 10};
}

void FinishPostScreen() {
  if (gSignOnShown == 0) ShowSignOnMessage();
  if (gPostScreenStarted == 0) {
    StartPostScreen();
    gPostScreenStarted = 1;
  }
}

void EFIAPI PollPostKeys(EFI_EVENT, void *) { HookCheckPostKeys(); }

// A byte already waiting at the keyboard controller in the special flow
// gets one second to become a hot key.
void CatchEarlyKeyboardByte() {
  if (gEnterSetup != 0 || StoredBootFlow() != static_cast<UINT32>(BootFlow::Special)) return;
  const UINT8 status = IoRead8(kKeyboardStatusPort);
  if ((status & kKeyboardOutputFull) == 0) return;
  EFI_EVENT timer = nullptr;
  CreateTimerEvent(&timer, PollPostKeys, nullptr, TimerPeriodic, kKeyboardPollPeriod, TPL_CALLBACK);
  IoWrite8(kPostCodePort, status);
  gBS->Stall(kOneSecondMicroseconds);
  HookCheckPostKeys();
  CloseEventSafe(&timer);
}

void RunAtApplicationLevel() {
  gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);
}

// False when the handshake must give control back.
bool ReconcileBootFlow() {
  if (gBootFlow == 0 && gEnterSetup != 1) return true;
  const UINT32 stored = StoredBootFlow();
  if (stored == static_cast<UINT32>(BootFlow::Special)) {
    if (!IsBootFlow(BootFlow::Special) || gEnterSetup == 1) return false;
    gBootFlow = 0;
  } else if (stored != 0) {
    gBootFlow = 0;  // the stored request wins
  } else {
    WriteBootFlow(gBootFlow);
  }
  return true;
}

void AskSetupOnErrorServices() {
  SetupOnErrorState *state = nullptr;
  SetupOnErrorCheck *check = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&kSetupOnErrorStateGuid, nullptr, reinterpret_cast<void **>(&state))) ||
      EFI_ERROR(gBS->LocateProtocol(&kSetupOnErrorCheckGuid, nullptr, reinterpret_cast<void **>(&check))) ||
      state == nullptr || check == nullptr)
    return;
  if (StoredBootFlow() == static_cast<UINT32>(BootFlow::Special)) {
    UINT32 attributes = 0;
    UINTN size = 0;
    PoolPtr<UINT8> setup(static_cast<UINT8 *>(ReadVariableAlloc(u"Setup", &kSetupVariableGuid, &attributes, &size)));
    if (setup && size > kSetupErrorByteOffset && size <= kSetupVariableSize && setup[kSetupErrorByteOffset] != 0)
      state->Refresh();
    state->ErrorPending = 0;
  } else {
    state->Refresh();
  }
  if (check->Evaluate(state) != EFI_SUCCESS) return;
  if (state->ErrorPending != 1 && state->PromptPending != 1) return;
  ClearGraphicsScreen();
  gPostManagerProtocol.InvalidateBootLogo();
  UINT8 enter = 0;
  if (state->AskUser(&enter) == kEnterSetupAnswer || enter == 1) {
    gEnterSetup = 1;
    gBootFlow = 0;
    WriteBootFlow(0);
  }
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> cmos(static_cast<UINT8 *>(ReadVariableAlloc(u"CMOSfailflag", &kCmosFailFlagGuid, &attributes, &size)));
  if (cmos && size >= 2 && cmos[kCmosFailByte] == 1) {
    cmos[kCmosFailByte] = 0;
    gRT->SetVariable(u"CMOSfailflag", &kCmosFailFlagGuid, kStoredOrderAttributes, 2, cmos.get());
  }
}

volatile UINT8 gTimeoutDone = 0;
void EFIAPI SetTimeoutFlag(EFI_EVENT, void *) { gTimeoutDone = 1; }

void WaitForTimeout(Timeout timeout) {
  gTimeoutDone = 0;
  EFI_EVENT timer = nullptr;
  if (!timeout.Unlimited) {
    if (timeout.Tenths == 0) return;
    if (EFI_ERROR(CreateTimerEvent(&timer, SetTimeoutFlag, nullptr, TimerRelative,
                                   UINT64{timeout.Tenths} * kTenthOfSecond, TPL_CALLBACK)))
      return;
  }
  SignalNamedEvent(kWaitStartEvent);
  while (gTimeoutDone == 0) {
    if (gEnterSetup != 0 || gBootFlow != 0) {
      gTimeoutDone = 1;
      break;
    }
    HookCheckPostKeys();
    HookPostWaitIdle();
  }
  SignalNamedEvent(kWaitEndEvent);
  CloseEventSafe(&timer);
}

// The setup's RAID wizard asked for a restart into it; the setup clears
// the flag when it opens the wizard.
bool WizardRequested() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(
      static_cast<UINT8 *>(ReadVariableAlloc(kWizardRaidFlagName, &kBoardVariableGuid, &attributes, &size)));
  return value && size >= 1 && value[0] != 0;
}

bool EnterUpdateRequested() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(
      static_cast<UINT8 *>(ReadVariableAlloc(kEnterUpdateName, &kEnterUpdateGuid, &attributes, &size)));
  return value && size >= 1 && value[0] == 1;
}

EFI_STATUS EnterSetup() {
  InvalidateBootLogoTable();
  HookEnterSetup();
  // The setup-entry prompt may have granted the user level only, which
  // opens neither setup, the boot menu nor the updater.
  if (gAccessLevel == static_cast<UINT32>(AccessLevel::User)) {
    gEnterSetup = 0;
    if (gPostState == PostState::BootMenuRequested) gPostState = PostState::Handshake;
    return EFI_ACCESS_DENIED;
  }
  gPostMessagesEnabled = 0;
  gInGraphicalSetup = 1;
  if (gPostState != PostState::BootMenuRequested) gPostState = PostState::SetupEntered;
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, FALSE);
  DebugTrace(0, "Foyer: entering setup%a\n", gPostState == PostState::BootMenuRequested ? " for the boot menu" : "");
  // Every formset's pages, questions and current values, before the setup shows them.
  if (!gVariableCache.Exists()) InitVariableCache(gVariableCache, nullptr);
  if (!EFI_ERROR(LocateHiiProtocols())) LoadAllHiiFormSets();
  const EFI_STATUS status = LaunchGraphicalSetup();
  gInGraphicalSetup = 0;
  gPostMessagesEnabled = 1;
  return status;
}

void CompleteEngineSetupVariable() {
  UINT64 size = 0;
  PoolPtr<UINT8> value(ReadVariableByIndex(static_cast<UINT32>(SetupVariableIndex::EngineSetup), &size));
  if (value && size >= kEngineSetupVariableSize) return;
  // From the stored values and the defaults stores alone: a boot without a
  // key parses no form.
  SetupEngineStartCleanup(EnsureSetupVariables());
}

// "BootNext" is taken once: deleted before it is started.
enum class BootNextResult { None, Returned, GiveBack };
BootNextResult BootNextOption() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(
      static_cast<UINT8 *>(ReadVariableAlloc(u"BootNext", &gEfiGlobalVariableGuid, &attributes, &size)));
  if (!value || size != sizeof(UINT16)) return BootNextResult::None;
  // The special flow gives control back to the platform, which boots it.
  if (IsBootFlow(BootFlow::Special)) return BootNextResult::GiveBack;
  const UINT16 number = static_cast<UINT16>(value[0] | value[1] << 8);
  gRT->SetVariable(u"BootNext", &gEfiGlobalVariableGuid, kStoredOrderAttributes, 0, nullptr);
  BootOptionByNumber(number, nullptr, 0);
  return BootNextResult::Returned;
}

// A legacy group whose stored group is empty, damaged or disabled first.
bool LegacyGroupUnbootable(const BootOption &option) {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> order(
      static_cast<UINT8 *>(ReadVariableAlloc(u"LegacyDevOrder", &gLegacyDevOrderGuid, &attributes, &size)));
  if (!order) return true;
  const std::span<const UINT8> bytes(order.get(), size);
  const std::optional<LegacyOrderGroup> group = LegacyGroupAt(bytes, option.GroupOffset);
  return !group || group->Count == 0 || !IsLegacyEntryEnabled(group->Entry(bytes, 0)) ||
         group->Entry(bytes, 0) > kLegacyIndexMask;
}

enum class OrderResult { AllFailed, EnterSetup, GiveBack };

void ShowNoBootOption() {
  if (gST->ConOut == nullptr) return;
  PoolPtr<CHAR16> text(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::NoBootOption), nullptr));
  CHAR16 fallback[] = u"No option to boot to.";
  gST->ConOut->OutputString(gST->ConOut, text ? text.get() : fallback);
  CHAR16 breaks[] = u"\r\n\r\n";
  gST->ConOut->OutputString(gST->ConOut, breaks);
}

void WaitForAnyKey() {
  if (gST->ConIn == nullptr) return;
  UINTN index = 0;
  gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
  HookCheckPostKeys();
}

// Tries the leading active run of "BootOrder", the removable-media rule
// after the last one, and again from the start while the rule says so.
OrderResult BootFromOrder() {
  OrderView order = ReadOrderVariable(u"BootOrder");
  UINT16 candidates[64] = {};
  UINTN count = 0;
  for (UINTN i = 0; i < order.Count() && count < sizeof(candidates) / sizeof(candidates[0]); ++i) {
    const BootOption *option = FindBootOption(order.At(i));
    if (option == nullptr || !option->IsActive()) break;
    candidates[count++] = option->Number;
  }
  EFI_STATUS rule = EFI_SUCCESS;
  bool ruleAsked = false;
  if (count == 0) {
    rule = BootDefaultRemovableFile();
    for (;;) {
      if (rule != EFI_NOT_STARTED) return OrderResult::AllFailed;
      ShowNoBootOption();
      WaitForAnyKey();
      if (gEnterSetup == 1) return OrderResult::EnterSetup;
      rule = BootDefaultRemovableFile();
      gBootFlow = 0;
    }
  }
  bool first = true;
  for (;;) {
    for (UINTN j = 0; j < count; ++j) {
      const BootOption *option = FindBootOption(candidates[j]);
      if (option == nullptr || !option->IsActive()) continue;
      const bool skipped = option->IsLegacyGroup() && LegacyGroupUnbootable(*option);
      if (!skipped) {
        BootOptionByNumber(candidates[j], candidates + j + 1, count - j - 1);
        if (first) {
          first = false;
          SignalNamedEvent(kFirstBootAttemptEvent);
          if (IsBootFlow(BootFlow::Special)) return OrderResult::GiveBack;
        }
      }
      if (j + 1 == count && !skipped) {
        rule = BootDefaultRemovableFile();
        ruleAsked = true;
      }
    }
    if (!ruleAsked || rule != EFI_NOT_STARTED) return OrderResult::AllFailed;
    HookCheckPostKeys();
    if (gEnterSetup == 1) return OrderResult::EnterSetup;
    ruleAsked = false;
  }
}

void AllCandidatesFailed() {
  if (gAccessLevel == static_cast<UINT32>(AccessLevel::User)) {
    // A user may not enter setup: the compatibility module gets a last try.
    EFI_LEGACY_BIOS_PROTOCOL *legacy = LocateLegacyBios();
    if (legacy != nullptr) legacy->LegacyBoot(legacy, nullptr, 0, nullptr);
  } else {
    gEnterSetup = 1;
  }
}

// What the graphical setup answers while the build has none.
constexpr EFI_STATUS kNoGraphicalSetup = EFI_NOT_FOUND;

// Nothing booted and no setup ran to change that: trying again at once
// would only spin, so the user is told and the next try waits for a key.
void WaitAfterNothingBooted() {
  ShowNoBootOption();
  WaitForAnyKey();
}

EFI_STATUS DecisionLoop() {
  bool nothingBooted = false;
  for (;;) {
    if (gAccessLevel == static_cast<UINT32>(AccessLevel::User))
      gEnterSetup = 0;
    else if (EnterUpdateRequested() || WizardRequested())
      gEnterSetup = 1;
    EFI_STATUS status = EFI_SUCCESS;
    bool setupRan = false;
    if (gEnterSetup != 0) {
      status = EnterSetup();
      setupRan = status != kNoGraphicalSetup;
    }
    if (gHandshakeDepth != 1) {
      --gHandshakeDepth;
      return status;
    }
    if (!setupRan && (nothingBooted || gBootFlowBlocked != 0)) WaitAfterNothingBooted();
    nothingBooted = false;
    if (gBootFlowBlocked != 0) {
      gEnterSetup = 1;
      continue;
    }
    gEnterSetup = 0;
    CompleteEngineSetupVariable();
    gPostState = PostState::Booting;
    HookBeforeBoot();
    if (BootNextOption() == BootNextResult::GiveBack) return ResetBootFlow();
    switch (BootFromOrder()) {
      case OrderResult::GiveBack:
        return ResetBootFlow();
      case OrderResult::EnterSetup:
        continue;
      case OrderResult::AllFailed:
        AllCandidatesFailed();
        nothingBooted = true;
        continue;
    }
  }
}

// The operating system asked, through "OsIndications", to stop at the
// firmware's interface: the setup opens before anything boots, and the
// request is used up, so that the machine boots as usual after it.
void TakeFirmwareUiRequest() {
  if (StoredBootFlow() != kBootFlowFirmwareUi) return;
  gEnterSetup = 1;
  gBootFlow = 0;
  WriteBootFlow(0);
}

// The first page, in page-table order, of the record's formset class,
// subclass and form becomes the setup's start page, and setup is asked for.
// Without a page table no page matches.
void SelectBootFlowPage(const BootFlowRecord &record) {
  for (UINT32 index = 0; index < GetPageCount(); ++index) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(index, &page)) || page == nullptr) continue;
    const SetupDataFormSetRecord *formSet = GetFormSetRecord(page->FormSetIndex);
    if (formSet == nullptr || formSet->Class != record.PageClass || formSet->SubClass != record.PageSubClass ||
        page->FormId != record.PageFormId)
      continue;
    gEnterSetup = 1;
    gBootFlowStartPage = index;
    return;
  }
}

}  // namespace

EFI_STATUS ResetBootFlow() {
  gBootFlow = 0;
  const UINT32 none = 0;
  const EFI_STATUS status =
      gRT->SetVariable(u"BootFlow", &gBootFlowVariableGuid, kBootFlowAttributes, sizeof(none), &none);
  if (gHandshakeDepth != 0) --gHandshakeDepth;
  return status;
}

EFI_STATUS HandleBootFlowRequest() {
  const BootFlowRecord *record = CurrentBootFlowRecord();
  if (record == nullptr) return EFI_SUCCESS;
  EFI_STATUS kept = record->Callback != nullptr ? record->Callback(*record) : EFI_SUCCESS;
  // A hot-key boot that failed leaves the machine to the normal boot.
  if (record->Value == static_cast<UINT32>(BootFlow::KeyOption) && EFI_ERROR(kept)) kept = EFI_SUCCESS;
  if (record->MessageToken != 0) ShowBootFlowMessage(*record);
  if (record->GotoPage != 0 && record->PageClass != 0) SelectBootFlowPage(*record);
  if (record->SkipWait == 0) return record->Proceed != 0 ? kept : EFI_UNSUPPORTED;
  gEnterSetup = 0;
  return EFI_NOT_STARTED;
}

EFI_STATUS BootDefaultRemovableFile() {
  const BootFlowRecord *record = CurrentBootFlowRecord();
  if (record == nullptr) return EFI_SUCCESS;
  if (record->PageClass != 0) {
    SelectBootFlowPage(*record);
    return EFI_NOT_STARTED;
  }
  if (record->LaunchShell != 0) {
    BootFileOnAnyFileSystem(kRemovableMediaFile);
    SignalNamedEvent(kBeforeShellEvent);
    BootFirmwareVolumeFile(kShellFile);
  }
  return record->RetryForever != 0 ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI PostMgrHandshake() {
  if (gHandshakeDepth++ != 0) {
    gEnterSetup = 1;
    return DecisionLoop();
  }
  CheckWizardOrUpdateRequest();
  HookHandshakeStart();
  FinishPostScreen();
  StopPostKeyTimer();
  if (!gVariableCache.Exists()) InitVariableCache(gVariableCache, nullptr);
  CatchEarlyKeyboardByte();
  RunAtApplicationLevel();
  BuildBootOptionList();
  BuildLanguageTable();
  FillTitleAndVersionStrings();
  gPostState = PostState::Handshake;
  Timeout timeout = ReadTimeout();
  HookCheckPostKeys();
  if (!ReconcileBootFlow()) {
    ResetBootFlow();
    return EFI_UNSUPPORTED;
  }
  SignalNamedEvent(kBeforeTimeoutCheckEvent);
  AskSetupOnErrorServices();
  ReadSecureEraseVariable();
  TakeFirmwareUiRequest();
  EFI_STATUS request = HandleBootFlowRequest();
  if (request == EFI_UNSUPPORTED) {
    gBootFlowBlocked = 1;
    timeout = {true, 0};
  } else if (request == EFI_NOT_STARTED) {
    timeout = {false, 0};
  }
  if (IsBootFlow(BootFlow::Special)) {
    if (gAccessLevel == static_cast<UINT32>(AccessLevel::None) && (PasswordState() & kUserPasswordInstalled) != 0) {
      ResetBootFlow();
      return EFI_UNSUPPORTED;
    }
  } else {
    gBootFlow = 0;
  }
  WaitForTimeout(timeout);
  if (gBootFlowBlocked == 0 && gBootFlow != 0) {
    WriteBootFlow(gBootFlow);
    HandleBootFlowRequest();
  }
  return DecisionLoop();
}
