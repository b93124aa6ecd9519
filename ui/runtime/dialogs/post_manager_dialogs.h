// While the graphical setup runs, the post manager's boxes are its
// dialogs: another driver's post menu, message box and progress bar show
// graphically. The members are pointed at the dialogs for the run and put
// back afterwards.
#pragma once

#include "engine/core/post_manager_protocol.h"
#include "engine/forms/text/post_box_records.h"

// Points DisplayPostMenu, DisplayMessageBox and DisplayPopup of protocol at
// the dialogs (the text bar's InitProgressBar and StepProgressBar at
// nothing) and keeps the members they had; a second call keeps the first
// ones.
void RedirectPostManagerToDialogs(POST_MANAGER_PROTOCOL &protocol);
// Puts back the members kept by the redirection.
void RestorePostManagerMembers(POST_MANAGER_PROTOCOL &protocol);

EFI_STATUS EFIAPI DialogDisplayMessageBox(CHAR16 *title, CHAR16 *message, UINT8 type, UINT8 *selection);
EFI_STATUS EFIAPI DialogDisplayPopup(UINT8 action, CHAR16 *title, CHAR16 *message, CHAR16 *legend, UINT64 percent,
                                     void **handle, PostKeyRecord *key);
EFI_STATUS EFIAPI DialogDisplayPostMenu(EFI_HANDLE hiiHandle, UINT16 titleToken, UINT16 legendToken,
                                        PostMenuItem *items, UINT16 count, UINT16 *selection);
