// The setup data's own pages bound to the formsets really registered: the
// root page's links written into a synthetic package of REF opcodes, each
// prebuilt page given its formset's handle (or none when the formset is
// absent or changed since the build), its controls' opcode offsets turned
// into addresses in that formset's package, and the board's extra root
// links added. Works on the loader's working tables.
#pragma once

#include "engine/forms/ifr/form_tables.h"

// The blob's extra root links: formset, form id and handle (NULL: any).
struct ExtraRootLink {
  EFI_GUID FormSetGuid;
  UINT16 FormId;
  EFI_HII_HANDLE Handle;
};

// Fills fresh working tables from the setup data and binds its pages; the
// root slot (last entry of gFormSetList) gets the synthetic root package.
EFI_STATUS BindSetupDataPages();
// Frees the synthetic REF opcodes of the extra root links.
void FreeRootLinkOpcodes();
// Whether the setup data has pages of the formset.
bool IsSetupDataFormSet(const EFI_GUID &guid);
// The gFormSetList index of the loaded formset with that GUID, class and
// subclass whose package holds the form; the root slot's index when none.
UINT32 FindFormSetOfForm(const SetupDataFormSetRecord &record, UINT16 formId);
