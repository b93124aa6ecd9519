// The post manager's members during a graphical run.
#include "ui/runtime/dialogs/post_manager_dialogs.h"

#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/option_list_popup.h"
#include "ui/runtime/dialogs/progress_window.h"

namespace {

struct KeptMembers {
  bool Kept = false;
  decltype(POST_MANAGER_PROTOCOL::DisplayMessageBox) MessageBox = nullptr;
  decltype(POST_MANAGER_PROTOCOL::DisplayPostMenu) PostMenu = nullptr;
  decltype(POST_MANAGER_PROTOCOL::DisplayPopup) Popup = nullptr;
  decltype(POST_MANAGER_PROTOCOL::InitProgressBar) InitBar = nullptr;
  decltype(POST_MANAGER_PROTOCOL::StepProgressBar) StepBar = nullptr;
};
KeptMembers gKept;

}  // namespace

EFI_STATUS EFIAPI DialogDisplayMessageBox(CHAR16 *title, CHAR16 *message, UINT8 type, UINT8 *selection) {
  const UINT8 answer = ShowMessageBoxText(title, message, MessageBoxTypeOf(type));
  if (selection != nullptr) *selection = answer;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DialogDisplayPostMenu(EFI_HANDLE hiiHandle, UINT16 titleToken, UINT16 legendToken,
                                        PostMenuItem *items, UINT16 count, UINT16 *selection) {
  return ShowOptionListPopup(static_cast<EFI_HII_HANDLE>(hiiHandle), titleToken, legendToken, items, count, selection);
}

EFI_STATUS EFIAPI DialogDisplayPopup(UINT8 action, CHAR16 *title, CHAR16 *message, CHAR16 *, UINT64 percent,
                                     void **handle, PostKeyRecord *) {
  return ShowProgressPopup(action, title, message, percent, handle);
}

// The text screen's bar has no place in the graphical setup.
EFI_STATUS EFIAPI DialogInitProgressBar(UINTN, UINTN, UINTN, UINTN, UINTN) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI DialogStepProgressBar() { return EFI_SUCCESS; }

void RedirectPostManagerToDialogs(POST_MANAGER_PROTOCOL &protocol) {
  if (!gKept.Kept) {
    gKept = {true,
             protocol.DisplayMessageBox,
             protocol.DisplayPostMenu,
             protocol.DisplayPopup,
             protocol.InitProgressBar,
             protocol.StepProgressBar};
  }
  protocol.DisplayMessageBox = &DialogDisplayMessageBox;
  protocol.DisplayPostMenu = &DialogDisplayPostMenu;
  protocol.DisplayPopup = &DialogDisplayPopup;
  protocol.InitProgressBar = &DialogInitProgressBar;
  protocol.StepProgressBar = &DialogStepProgressBar;
}

void RestorePostManagerMembers(POST_MANAGER_PROTOCOL &protocol) {
  if (!gKept.Kept) return;
  protocol.DisplayMessageBox = gKept.MessageBox;
  protocol.DisplayPostMenu = gKept.PostMenu;
  protocol.DisplayPopup = gKept.Popup;
  protocol.InitProgressBar = gKept.InitBar;
  protocol.StepProgressBar = gKept.StepBar;
  gKept = {};
}
