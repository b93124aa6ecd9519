#include "engine/forms/callbacks/browser_actions.h"

#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/pages/page_tree.h"

EFI_STATUS HandleFormActionRequest(EFI_BROWSER_ACTION_REQUEST request, UINT16 pageIndex) {
  EFI_STATUS status = EFI_SUCCESS;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      status = SavePageTreeToNvram(pageIndex);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      gDiscardRequested = true;
      status = ReloadPageTreeFromNvram(pageIndex);
      break;
    default:
      break;
  }
  ClearVisitedPages();
  return status;
}
