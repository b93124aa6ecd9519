// The driver's hook table and the anchors that raise its hooks. Boards and
// modules add behaviour by listing their functions in the table at build
// time; nothing registers hooks at run time.
#pragma once

#include "engine/core/hook_dispatch.h"

// Dispatch over the driver's own table.
void InvokeHook(HookId id, HookFunction fallback);
UINTN InvokeHookWithContext(HookId id, HookContextFunction fallback, void *context);

// Anchors: the engine's raising function for each hook.
void HookDrawPostLogo();
// The low byte of the result is nonzero when a password box was drawn.
UINTN HookCheckPostPassword();
void HookEnterSetup();
// The POST key timer's notify function.
void EFIAPI HookCheckPostKeysNotify(EFI_EVENT event, void *context);
void HookBeforeBoot();
void HookDriverEntry();
void HookHandshakeStart();
void HookBeforeLegacyBoot();
void HookBeforeStartImage();
void HookAfterLegacyBoot();
void HookAfterStartImage();
// Polls the POST keys once, outside any timer.
void HookCheckPostKeys();
void HookAfterSave();
void HookAfterLoadDefaults();
void HookPostWaitIdle();
// The action of a key; no implementation sees another one's changes.
UINT32 HookTranslateKey(const KeyRecord &key);
UINTN HookReserved10(void *context);
UINTN HookReserved11(void *context);
UINTN HookReserved12(void *context);
UINTN HookReserved13(void *context);
void HookEncodePassword(CHAR16 *buffer, UINTN size);
UINTN HookGetColorScheme(const ColorSchemeTargets &targets);
void HookBeep();
// The platform's defaults: loads defaults after the question of box.
void HookLoadDefaults(VariableCache *defaults, const MessageBoxRecord *box);
void HookAfterRestoreUserDefaults();
void HookAfterLoadDefaultsTables();
void HookAfterLoadPreviousValues();
void HookValueChanged();
void HookBeforeSetupReset();
UINT32 HookTranslateClick(const ClickData *click);
void HookBeforeBootEntry();
void HookAfterSignOn();
// A module's boot-device pop-up, and the boot of the device it chose.
void HookBootDevicePopup();
void HookBootMenuSelection();
// Once setup has loaded its pages: the platform's page adjustments.
void HookAdjustLoadedPages();
void HookTextPostScreenReady();
void HookReserved24(UINTN arg1, UINTN arg2);
void HookQuietBootExit();
void HookSetupDataReady();
void HookReserved27();
