// Loading of every HII formset into the page, control and variable tables:
// the prebuilt pages of the setup data bound to the formsets really
// registered, the root page of links, the other formsets parsed from their
// IFR, and the notifications of forms packages that come and go while the
// setup runs (queued when they arrive, replayed between two turns of the
// setup's event loop, never inside a callback).
#pragma once

#include "engine/forms/ifr/form_tables.h"

// Formsets parsed from IFR rather than taken from the setup data, as
// "DynamicPageCount" holds it.
extern UINT64 gDynamicPageCount;
extern UINT32 gRootLinkCount;
// The page under which formsets the setup data does not cover are placed.
extern UINT16 gDynamicFormSetParentPage;

// Set by the form browser around its SendForm: the load lists only the
// handles it was given, and the top pages offered are those of the formset
// it names (every ordinary formset when it names none).
extern bool gInSendForm;
extern const EFI_HII_HANDLE *gSendFormHandles;
extern UINTN gSendFormHandleCount;
extern const EFI_GUID *gSendFormFormSetGuid;

EFI_STATUS LoadAllHiiFormSets();
// Frees what a load built and points the tables back at the setup data's own.
EFI_STATUS FreeHiiFormData();

// A pool copy of the handle's first forms package when it opens with
// FORM_SET, with the size of the exported list; NULL otherwise.
UINT8 *GetFormPackageFromHiiHandle(EFI_HII_HANDLE handle, UINT64 *listSize);

// Class and subclass from the formset's GUID opcodes.
void ParseFormSetHeader(FormSetEntry &entry);
// Parses the entry into the working tables; a malformed package leaves
// nothing behind (EFI_VOLUME_CORRUPTED).
EFI_STATUS ParseFormSetIntoTables(FormSetEntry &entry);
// Whether the formset is one the parser takes: of the platform-setup class
// and not the driver-health formset.
bool IsSetupClassFormSet(const FormSetEntry &entry);
// Current values of stores new since oldVariableCount that storage lacks
// start at their questions' standard defaults; the default caches take
// every control's defaults.
void ApplyLoadedControlDefaults(UINT32 oldVariableCount);
// Writes gDynamicPageCount to "DynamicPageCount" and refreshes its cached copy.
void WriteDynamicPageCount();

// Totals of the tables now loaded, for the debug trace.
struct FormTableTotals {
  UINT32 FormSets = 0;
  UINT32 Pages = 0;
  UINT32 Questions = 0;
  UINT32 Stored = 0;      // questions whose value lives in a driver's store or an existing UEFI variable
  UINT32 WithValues = 0;  // of those, the ones the current cache holds
};
// Of one formset, or of all when handle is NULL.
FormTableTotals CountLoadedForms(EFI_HII_HANDLE handle = nullptr);
// One trace line per loaded formset and one of the totals.
void TraceLoadedForms();
