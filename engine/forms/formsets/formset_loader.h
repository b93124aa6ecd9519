// Loading of every HII formset into the page, control and variable tables:
// the prebuilt pages of the setup data bound to the formsets really
// registered, the root page of links, the other formsets parsed from their
// IFR, and the notifications of forms packages that come and go while the
// setup runs (queued when they arrive, replayed between two turns of the
// setup's event loop, never inside a callback).
#pragma once

#include "engine/forms/ifr/form_tables.h"

// Notify types of the HII database.
namespace package_notify {
inline constexpr UINT64 kNew = 1;
inline constexpr UINT64 kRemove = 2;
inline constexpr UINT64 kAdd = 8;
}  // namespace package_notify

extern UINT8 gPackagesChanged;
extern UINT8 gDynamicUpdatePending;
extern EFI_HII_HANDLE gWithdrawnHiiHandle;
extern UINT8 gReopenPageRequest;
extern EFI_HII_HANDLE gReopenPageHandle;
extern UINT16 gReopenPageFormId;
extern UINT64 gDynamicPageCount;
extern UINT32 gRootLinkCount;
// The page under which formsets the setup data does not cover are placed.
extern UINT16 gDynamicFormSetParentPage;
// The page shown now (set by the setup); a withdrawn current page is reopened.
extern UINT16 gCurrentPageId;

EFI_STATUS LoadAllHiiFormSets();
// Frees what a load built and points the tables back at the setup data's own.
EFI_STATUS FreeHiiFormData();

// A pool copy of the handle's first forms package when it opens with
// FORM_SET, with the size of the exported list; NULL otherwise.
UINT8 *GetFormPackageFromHiiHandle(EFI_HII_HANDLE handle, UINT64 *listSize);

// Totals of the tables now loaded, for the debug trace.
struct FormTableTotals {
  UINT32 FormSets = 0;
  UINT32 Pages = 0;
  UINT32 Questions = 0;
};
FormTableTotals CountLoadedForms();
