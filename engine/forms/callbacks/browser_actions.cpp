#include "engine/forms/callbacks/browser_actions.h"

#include "engine/core/graphical_setup.h"
#include "engine/core/save/previous_values.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/save/save_prompts.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/pages/page_tree.h"

namespace {

void ResetWithoutSavingRequested() {
  if (AskConfirmation(kResetWithoutSavingBox) == 0) LoadPreviousValues(FALSE, 0);
}

}  // namespace

EFI_STATUS (*gGraphicalFormActionRequest)(UINTN request) = nullptr;

EFI_STATUS HandleFormActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  if (gInGraphicalSetup != 0 && gGraphicalFormActionRequest != nullptr) return gGraphicalFormActionRequest(request);
  EFI_STATUS status = EFI_SUCCESS;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      ResetWithoutSavingRequested();
      break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      SaveChanges(&kSaveAndExitBox);
      break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      ExitWithoutSaving();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      status = SavePageTreeToNvram(gCurrentPageId);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      gDiscardRequested = true;
      status = ReloadPageTreeFromNvram(gCurrentPageId);
      break;
    default:
      break;
  }
  ClearVisitedPages();
  return status;
}
