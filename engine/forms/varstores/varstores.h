// Varstores, links and refresh events: which VariableInfo record each
// varstore and question uses, which page each link opens and which page is
// whose parent, and the event groups that refresh controls.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/ifr/ifr_reader.h"
#include "platform/uefi/device_path.h"

// Binds a VARSTORE, VARSTORE_NAME_VALUE or VARSTORE_EFI opcode to a
// variable record, adding one when none fits.
EFI_STATUS AddVarStore(const IfrOpcode &varStore, EFI_HII_HANDLE handle);
// The variable of a question's VarStoreId; a question without a bound
// store gets a private variable of the question's width, or kNoVariable
// when it has no width.
UINT32 BindQuestionVarStore(UINT16 varStoreId, EFI_HII_HANDLE handle, const IfrOpcode &question, UINT16 width);
// Forgets the varstore bindings of the formset just parsed.
void FreeVarStoreBindings();
// True with the index when a variable of the GUID is named "Setup" or "setup".
bool FindFormSetSetupVariable(const EFI_GUID &guid, UINT32 *index);

// The REF table of the formset being parsed: its forms' page indices and parents.
EFI_STATUS BuildRefTable(std::span<const UINT8> package, UINT16 firstPageIndex);
UINT16 FindPageOfForm(UINT16 formId);
UINT16 FindParentOfPage(UINT16 pageIndex);
void FreeRefTable();

// Link targets, settled once all pages are merged (link_targets.cpp).
EFI_STATUS ResolveRefTarget(PageInfo &page, ControlInfo &control);
// The first page with a handle of that form of that formset;
// EFI_INVALID_PARAMETER when none.
EFI_STATUS FindPageOfFormSetForm(const EFI_GUID &guid, UINT16 formId, UINT16 *pageIndex);
// The device path of the driver that published the package list.
EFI_STATUS GetHiiHandleDevicePath(EFI_HII_HANDLE handle, EFI_DEVICE_PATH_PROTOCOL **path);
// Its text (not display-only, no shortcuts), as a pool string; the
// protocol is located on first use and kept.
EFI_STATUS DevicePathToTextCached(const EFI_DEVICE_PATH_PROTOCOL *path, CHAR16 **text);
