#include "board/actions/form_action_requests.h"

#include "board/actions/confirmations.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/pages/page_tree.h"
#include "platform/uefi/protocols/hii.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"

namespace {

// The page shows the values its tree holds now.
void ShowPageValues() {
  MarkNodeForUpdate(gCurrentFormPageNode);
  RefreshCurrentFormPage();
  ShowPageNode(gCurrentFormPageNode, gFocusItem);
}

}  // namespace

EFI_STATUS BoardFormActionRequest(UINTN actionRequest) {
  switch (static_cast<EFI_BROWSER_ACTION_REQUEST>(actionRequest)) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      ShowBoardConfirmation(BoardAction::ResetWithoutSaving);
      break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      ShowBoardConfirmation(BoardAction::SaveAndExit);
      break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      ShowBoardConfirmation(BoardAction::ExitWithoutSaving);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      SavePageTreeToNvram(gCurrentPageId);
      ShowPageValues();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      gDiscardRequested = true;
      ReloadPageTreeFromNvram(gCurrentPageId);
      ShowPageValues();
      break;
    default:
      break;
  }
  ClearVisitedPages();
  return EFI_SUCCESS;
}
