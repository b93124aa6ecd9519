// Engine pages found by form id, by page index, or by form id within a
// formset, for opening them as form pages.
#pragma once

#include "engine/forms/ifr/form_tables.h"

// The first page of the board's own setup formset with a handle and the
// form id; null when none.
PageInfo *FindPageByKey(UINT16 formId);
// A page with a handle whose formset is the board's own setup formset.
bool IsBoardSetupPage(const PageInfo &page);
// The page of the index; null when none.
PageInfo *FindPageById(UINT32 pageIndex);
// The first page with a handle, the form id and a formset of the GUID; a
// page whose formset has no GUID of its own matches any GUID.
PageInfo *FindPageByFormAndGuid(UINT16 formId, const EFI_GUID &formSet);
