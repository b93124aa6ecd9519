// The board layer's hook implementations that the engine's hook table
// lists. The board defines them; the engine knows only these calls.
#pragma once

#include "platform/uefi/types.h"

// Driver entry: publishes the board's POST status protocol.
void InstallPostStatusProtocol();
// A failed start takes the POST status protocol back down.
void UninstallPostStatusProtocol();
// Driver entry: gives the setup's runtime the board's system information.
void RegisterSystemInfoPages();
// Driver entry: the setup's first entry prepares the board's fan data.
void RegisterFanControlPages();
// Before the boot password prompt: runs it unless the platform waives it.
// The low byte of the result is nonzero when the prompt was drawn.
UINTN CheckUserPasswordHook();
// After the graphical boot menu: leaves the marker for the platform and
// boots the entry chosen, then the others.
void RecordBootPopupUse();
// Driver entry: the graphical setup answers the browser action requests
// of formset callbacks with the board's confirmations and page operations.
void RegisterFormActionRequests();
// Right before the reset that ends setup.
void ClearCmosFlagBeforeReset();
// Driver entry: the advanced mode becomes what the graphical setup shows.
void OpenAdvancedModeSetup();
// Setup entry: shows the board's sample page instead of the setup pages
// when the board's variable asks for it.
void OpenSamplePageWhenAsked();
// Driver entry: hands the graphical setup the board's confirmations, hot
// keys and menu actions.
void RegisterBoardActions();
// Driver entry: the flash tool answers the firmware-update menu action and
// opens in the flash-update and recovery boots.
void RegisterFlashTool();
// Driver entry: F12 saves a picture of the screen to a USB volume.
void RegisterScreenCapture();
// The settings-profile page that the setup interface opens.
void RegisterProfilePage();
// Driver entry: the easy mode's page, its hot keys and its entry from the
// advanced mode.
void RegisterEasyModePages();
// Driver entry: the tuning wizard, its buttons and F11.
void RegisterTuningWizard();
// Driver entry: the front page, the boot priority page and the BBS menu
// are built with the setup's static pages.
void RegisterFrontPages();
// Driver entry: the SSD secure-erase page, built at setup start and opened
// by the board menu action.
void RegisterSecureErase();
