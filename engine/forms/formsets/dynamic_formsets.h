// Formsets that arrive, leave or change while the setup runs: parsed and
// merged into the tables in force, withdrawn from them, or re-parsed into
// the page slots that their withdrawn pages left, so that a formset that
// comes back with the same forms keeps its page indices.
#pragma once

#include "engine/forms/ifr/form_tables.h"

// Set between a withdrawal and the end of the update that may reuse its
// page slots (FinishDynamicPageUpdate).
extern UINT8 gDynamicUpdatePending;
extern EFI_HII_HANDLE gWithdrawnHiiHandle;
// The current page was withdrawn: its form is opened again once back.
extern UINT8 gReopenPageRequest;
extern EFI_HII_HANDLE gReopenPageHandle;
extern UINT16 gReopenPageFormId;
// The page shown now (set by the setup).
extern UINT16 gCurrentPageId;

// Adds a formset entry for the handle (the root slot stays last) and
// merges its pages. package is a pool copy of its forms package that the
// entry takes over; NULL exports it now. Nothing happens before a load.
EFI_STATUS AddDynamicFormSet(EFI_HII_HANDLE handle, UINT8 *package, UINT64 listSize);
// Withdraws the handle's pages (handle kWithdrawnPageHandle, their
// controls emptied and their refresh events closed), drops its links from
// the root page, disowns its stores and frees its package. Stored values
// stay in the caches.
EFI_STATUS RemoveDynamicFormSet(EFI_HII_HANDLE handle);
// A listed handle whose package changed: withdrawn when still loaded, then
// parsed again into its old page slots.
EFI_STATUS RefreshDynamicFormSet(EFI_HII_HANDLE handle, UINT8 *package, UINT64 listSize);
// Parses the entry into copies of the tables in force and merges them;
// new variables get cache entries. The parser's status.
EFI_STATUS ParseAndMergeFormSet(UINT32 entryIndex);
// Ends a pending update: withdrawn pages that no formset took become
// absent (handle 0). EFI_UNSUPPORTED without pages or formsets.
EFI_STATUS FinishDynamicPageUpdate();
