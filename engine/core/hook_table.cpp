#include "engine/core/hook_table.h"

#include "engine/core/board_hooks.h"
#include "engine/core/boot/boot_selected.h"
#include "engine/core/boot/drive_names.h"
#include "engine/core/boot/post_menu_boot_popup.h"
#include "engine/core/boot/text_boot_popup.h"
#include "engine/core/boot_password.h"
#include "engine/core/hook_defaults/boot_flow_request.h"
#include "engine/core/hook_defaults/color_scheme.h"
#include "engine/core/hook_defaults/console_input_ready.h"
#include "engine/core/hook_defaults/csm_policy.h"
#include "engine/core/hook_defaults/key_actions.h"
#include "engine/core/hook_defaults/legacy_region.h"
#include "engine/core/hook_defaults/load_defaults_hook.h"
#include "engine/core/hook_defaults/page_visibility.h"
#include "engine/core/hook_defaults/post_key_policy.h"
#include "engine/core/hook_defaults/secure_boot_keys.h"
#include "engine/core/hook_defaults/start_image_notify.h"
#include "engine/core/hook_defaults/tpm_questions.h"
#include "engine/core/hook_defaults/update_count.h"
#include "engine/core/hook_stubs.h"
#include "engine/core/platform_hooks/pending_reset.h"
#include "engine/core/platform_hooks/platform_setup_watch.h"
#include "engine/core/platform_hooks/remaining_legacy_devices.h"
#include "engine/core/post_hot_keys.h"
#include "engine/core/post_logo.h"
#include "engine/core/post_overlays.h"
#include "engine/core/setup_interface_protocol.h"
#include "engine/forms/password_encoding.h"
#include "engine/forms/quiet_boot_mode.h"
#include "engine/forms/text_pages/alt_date_time_bindings.h"

namespace {

void IgnorePair(UINTN, UINTN) {}

constexpr auto kHookTable = MakeHookTable(
    MakeHookGroup<HookFunction>(HookId::DrawPostLogo, HookDrawPostLogo, DrawPostScreen, HandlePendingReset,
                                DrawHighResolutionBadge, DrawPostOverlayBadge, DrawPostOverlayDigit1,
                                DrawPostOverlayDigit2, DrawPostOverlayMark, SignalConsoleInputReady),
    MakeHookGroup<HookPasswordFunction>(HookId::CheckPostPassword, HookCheckPostPassword, CheckUserPasswordHook),
    MakeHookGroup<HookFunction>(HookId::EnterSetup, HookEnterSetup, CheckPasswordOnSetupEntry, NameBootOptionDrives,
                                OpenSamplePageWhenAsked),
    MakeHookGroup<HookFunction>(HookId::BeforeBoot, HookBeforeBoot),
    MakeHookGroup<HookFunction>(HookId::DriverEntry, HookDriverEntry, InitScreenAndBootFlow, InstallPostStatusProtocol,
                                OpenAdvancedModeSetup, RegisterSystemInfoPages, RegisterBoardActions,
                                RegisterFormActionRequests, RegisterFanControlPages, RegisterFlashTool,
                                RegisterEasyModePages, RegisterScreenCapture, RegisterTuningWizard, RegisterFrontPages,
                                RegisterProfilePage, RegisterSecureErase),
    MakeHookGroup<HookFunction>(HookId::HandshakeStart, HookHandshakeStart),
    MakeHookGroup<HookKeyFunction>(HookId::TranslateKey, HookTranslateKey, MapKeyToAction),
    MakeHookGroup<HookPostKeysFunction>(HookId::CheckPostKeys, HookCheckPostKeysNotify, CheckForPostHotKeys,
                                        CallBoardKeyProtocol, CheckHobEnterSetupRequest),
    MakeHookGroup<HookFunction>(HookId::BeforeLegacyBoot, HookBeforeLegacyBoot, SelectGopModeForQuietBoot,
                                ClearLegacyRegionBeforeLegacyBoot),
    MakeHookGroup<HookFunction>(HookId::AfterLegacyBoot, HookAfterLegacyBoot, BootRemainingLegacyDevices),
    MakeHookGroup<HookFunction>(HookId::BeforeStartImage, HookBeforeStartImage, StopPostTimer,
                                SelectGopModeForQuietBoot, CopyBootTablesToLegacyRegion,
                                NotifyPlatformBeforeStartImage),
    MakeHookGroup<HookFunction>(HookId::AfterStartImage, HookAfterStartImage, NotifyPlatformAfterStartImage),
    MakeHookGroup<HookFunction>(HookId::AfterSave, HookAfterSave, IncrementUpdateCount),
    MakeHookGroup<HookFunction>(HookId::AfterLoadDefaults, HookAfterLoadDefaults, CheckSecureBootKeys,
                                SyncTpmQuestions),
    MakeHookGroup<HookFunction>(HookId::PostWaitIdle, HookPostWaitIdle),
    MakeHookGroup<HookContextFunction>(HookId::Reserved10, HookReserved10, ReturnZeroStub),
    MakeHookGroup<HookContextFunction>(HookId::Reserved11, HookReserved11, ReturnZeroStub),
    MakeHookGroup<HookContextFunction>(HookId::Reserved12, HookReserved12, ReturnZeroStub),
    MakeHookGroup<HookContextFunction>(HookId::Reserved13, HookReserved13, ReturnZeroStub),
    MakeHookGroup<HookEncodeFunction>(HookId::EncodePassword, HookEncodePassword, EncodePassword),
    MakeHookGroup<HookColorSchemeFunction>(HookId::GetColorScheme, HookGetColorScheme, GetColorScheme),
    MakeHookGroup<HookFunction>(HookId::Beep, HookBeep),
    MakeHookGroup<HookFunction>(HookId::AfterRestoreUserDefaults, HookAfterRestoreUserDefaults),
    MakeHookGroup<HookFunction>(HookId::AfterLoadDefaultsTables, HookAfterLoadDefaultsTables),
    MakeHookGroup<HookFunction>(HookId::AfterLoadPreviousValues, HookAfterLoadPreviousValues, CheckSecureBootKeys),
    MakeHookGroup<HookFunction>(HookId::ValueChanged, HookValueChanged),
    MakeHookGroup<HookFunction>(HookId::BootDevicePopup, HookBootDevicePopup, RunPostMenuBootDevicePopup),
    MakeHookGroup<HookFunction>(HookId::BootMenuSelection, HookBootMenuSelection, RecordBootPopupUse),
    MakeHookGroup<HookLoadDefaultsFunction>(HookId::LoadDefaults, HookLoadDefaults, LoadDefaultsHookDefault),
    MakeHookGroup<HookFunction>(HookId::BeforeSetupReset, HookBeforeSetupReset, ClearCmosFlagBeforeReset,
                                CheckAmdSetupResetA, CheckAmdSetupResetB),
    MakeHookGroup<HookClickFunction>(HookId::TranslateClick, HookTranslateClick, ClickKindToAction),
    MakeHookGroup<HookFunction>(HookId::BeforeBootEntry, HookBeforeBootEntry),
    MakeHookGroup<HookFunction>(HookId::AfterSignOn, HookAfterSignOn),
    MakeHookGroup<HookFunction>(HookId::AdjustLoadedPages, HookAdjustLoadedPages, ApplyPageVisibilityTables,
                                BindAltDateTimeHandlers, SnapshotAmdSetupA, SnapshotAmdSetupB),
    MakeHookGroup<HookFunction>(HookId::TextPostScreenReady, HookTextPostScreenReady, SignalConsoleInputReady),
    MakeHookGroup<HookPairFunction>(HookId::Reserved24, HookReserved24),
    MakeHookGroup<HookFunction>(HookId::QuietBootExit, HookQuietBootExit),
    MakeHookGroup<HookFunction>(HookId::SetupDataReady, HookSetupDataReady, ReadCsmPolicyFlags, InstallSetupInterface),
    MakeHookGroup<HookFunction>(HookId::Reserved27, HookReserved27));

static_assert(std::tuple_size_v<decltype(kHookTable)> == 0x27);
static_assert(HookIdsAscending(kHookTable));

}  // namespace

void InvokeHook(HookId id, HookFunction fallback) { InvokeHook(kHookTable, id, fallback); }

UINTN InvokeHookWithContext(HookId id, HookContextFunction fallback, void *context) {
  return InvokeHookWithContext(kHookTable, id, fallback, context);
}

void HookDrawPostLogo() { InvokeHook(HookId::DrawPostLogo, EmptyStub); }
UINTN HookCheckPostPassword() { return DispatchCheckPostPassword(kHookTable, CheckPasswordOnBoot); }
void HookEnterSetup() { InvokeHook(HookId::EnterSetup, CheckPasswordOnSetupEntry); }
void EFIAPI HookCheckPostKeysNotify(EFI_EVENT event, void *context) {
  InvokeHookWithArgs(kHookTable, HookId::CheckPostKeys, CheckForPostHotKeys, event, context);
}
void HookBeforeBoot() { InvokeHook(HookId::BeforeBoot, EmptyStub); }
void HookDriverEntry() { InvokeHook(HookId::DriverEntry, InitScreenAndBootFlow); }
void HookHandshakeStart() { InvokeHook(HookId::HandshakeStart, EmptyStub); }
void HookBeforeLegacyBoot() { InvokeHook(HookId::BeforeLegacyBoot, EmptyStub); }
void HookBeforeStartImage() { InvokeHook(HookId::BeforeStartImage, StopPostTimer); }
void HookAfterLegacyBoot() { InvokeHook(HookId::AfterLegacyBoot, EmptyStub); }
void HookCheckPostKeys() { HookCheckPostKeysNotify(nullptr, nullptr); }
void HookAfterStartImage() { InvokeHook(HookId::AfterStartImage, EmptyStub); }
void HookAfterSave() { InvokeHook(HookId::AfterSave, EmptyStub); }
void HookAfterLoadDefaults() { InvokeHook(HookId::AfterLoadDefaults, EmptyStub); }
void HookPostWaitIdle() { InvokeHook(HookId::PostWaitIdle, EmptyStub); }
UINTN HookReserved10(void *context) { return InvokeHookWithContext(HookId::Reserved10, ReturnZeroStub, context); }
UINTN HookReserved11(void *context) { return InvokeHookWithContext(HookId::Reserved11, ReturnZeroStub, context); }
UINTN HookReserved12(void *context) { return InvokeHookWithContext(HookId::Reserved12, ReturnZeroStub, context); }
UINTN HookReserved13(void *context) { return InvokeHookWithContext(HookId::Reserved13, ReturnZeroStub, context); }
void HookEncodePassword(CHAR16 *buffer, UINTN size) {
  InvokeHookWithArgs(kHookTable, HookId::EncodePassword, EncodePassword, buffer, size);
}
void HookBeep() { InvokeHook(HookId::Beep, EmptyStub); }
void HookLoadDefaults(VariableCache *defaults, const MessageBoxRecord *box) {
  InvokeHookWithArgs(kHookTable, HookId::LoadDefaults, LoadDefaultsHookDefault, defaults, box);
}
void HookAfterRestoreUserDefaults() { InvokeHook(HookId::AfterRestoreUserDefaults, EmptyStub); }
void HookAfterLoadDefaultsTables() { InvokeHook(HookId::AfterLoadDefaultsTables, EmptyStub); }
void HookAfterLoadPreviousValues() { InvokeHook(HookId::AfterLoadPreviousValues, EmptyStub); }
void HookValueChanged() { InvokeHook(HookId::ValueChanged, EmptyStub); }
void HookBeforeSetupReset() { InvokeHook(HookId::BeforeSetupReset, EmptyStub); }
void HookBeforeBootEntry() { InvokeHook(HookId::BeforeBootEntry, EmptyStub); }
void HookAfterSignOn() { InvokeHook(HookId::AfterSignOn, EmptyStub); }
void HookBootDevicePopup() { InvokeHook(HookId::BootDevicePopup, ShowTextBootDevicePopup); }
void HookBootMenuSelection() { InvokeHook(HookId::BootMenuSelection, BootSelectedThenOthers); }
void HookAdjustLoadedPages() { InvokeHook(HookId::AdjustLoadedPages, ApplyPageVisibilityTables); }
void HookTextPostScreenReady() { InvokeHook(HookId::TextPostScreenReady, EmptyStub); }
void HookReserved24(UINTN arg1, UINTN arg2) {
  InvokeHookWithArgs(kHookTable, HookId::Reserved24, IgnorePair, arg1, arg2);
}
void HookQuietBootExit() { InvokeHook(HookId::QuietBootExit, EmptyStub); }
void HookSetupDataReady() { InvokeHook(HookId::SetupDataReady, EmptyStub); }
void HookReserved27() { InvokeHook(HookId::Reserved27, EmptyStub); }
UINT32 HookTranslateKey(const KeyRecord &key) { return DispatchTranslateKey(kHookTable, MapKeyToAction, key); }
UINTN HookGetColorScheme(const ColorSchemeTargets &targets) {
  return InvokeHookForResult(kHookTable, HookId::GetColorScheme, GetColorScheme, targets);
}
UINT32 HookTranslateClick(const ClickData *click) {
  return InvokeHookForResult(kHookTable, HookId::TranslateClick, ClickKindToAction, click);
}
