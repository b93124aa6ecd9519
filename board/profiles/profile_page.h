// The settings-profile page: another driver opens it through the setup
// interface with the routine that turns the settings into a profile image
// and back. The page browses the USB volumes for ".CMO" files, saves what
// the routine exports into a new file (F2), hands a chosen file's bytes to
// it to load, and saves the settings as a text a person can read
// (Ctrl+F2). It runs as a modal page until the user leaves it.
#pragma once

#include "engine/core/setup_interface_protocol.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

// Shows the page and runs it; EFI_LOAD_ERROR when it closed because a
// chosen file could not be opened, EFI_NOT_FOUND without a USB volume.
EFI_STATUS LaunchOcProfilePage(ProfileCallback callback);

// LaunchOcProfilePage's parts around its loop: the page shown with the
// caller's routine and the page's keys bound; whether the user has left
// it; and the page closed, the page before it shown again (the result is
// LaunchOcProfilePage's).
EFI_STATUS PrepareOcProfilePage(ProfileCallback callback);
bool OcProfilePageLeft();
EFI_STATUS CloseOcProfilePage();

// The steps of the page, for the page's own keys and lists.
void OpenOcProfilePage();
void BuildOcProfilePage();
void FillOcProfileFileList();
INT32 OcProfileDriveListCallback(SetupNodeItem *item, INT32 *choice);
INT32 OcProfileFileListCallback(SetupNodeItem *item, INT32 *choice);
// Reads the last key of the event loop: Esc, F2 or Ctrl+F2.
void OcProfilePageKeyCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ConfirmOcProfileExit();
void OcProfileExitButtonHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// The folder the page lists, and its rows.
const CHAR16 *OcProfilePath();
UINT32 OcProfileRowCount();
const CHAR16 *OcProfileRow(UINT32 row);
// The page's root while it runs (null otherwise).
SetupNode *OcProfilePageNode();

// Driver entry: the setup interface opens this page.
void RegisterProfilePage();
