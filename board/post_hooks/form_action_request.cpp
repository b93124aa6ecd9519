#include "board/post_hooks/form_action_request.h"

#include "board/actions/confirmations.h"
#include "engine/core/board_hooks.h"
#include "engine/forms/callbacks/browser_actions.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/pages/page_tree.h"
#include "platform/uefi/protocols/hii.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/page_lookup.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

namespace {

// The page of the current top-menu entry.
void OpenTopMenuPage() {
  PageInfo *top = FindPageByKey(gCurrentFormId);
  if (top != nullptr && gBoardPages.OpenAdvancedFormPage != nullptr) gBoardPages.OpenAdvancedFormPage(top->PageIndex);
}

void Discard() {
  gDiscardRequested = true;
  ReloadPageTreeFromNvram(gCurrentPageId);
}

}  // namespace

void RegisterFormActionRequests() {
  gBoardPages.HandleFormActionRequest = BoardHandleFormActionRequest;
  gGraphicalFormActionRequest = BoardHandleFormActionRequest;
}

EFI_STATUS BoardHandleFormActionRequest(UINTN request) {
  switch (request) {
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
      SavePageTreeToNvram(gCurrentPageId);
      OpenTopMenuPage();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      Discard();
      OpenTopMenuPage();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      SavePageTreeToNvram(gCurrentPageId);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      Discard();
      break;
    default:
      break;
  }
  ClearVisitedPages();
  return EFI_SUCCESS;
}
