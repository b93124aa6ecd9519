// Entering the setup pages: the first entry of a run loads every formset,
// the defaults and the current values and has the board build its pages;
// every entry then opens the advanced mode's frame on the start form, or
// the page the board asked for at POST.
#pragma once

#include "engine/core/setup_interface_protocol.h"
#include "ui/runtime/setup/setup_node.h"

// The form the advanced mode opens on, and the form shown.
inline constexpr UINT16 kDefaultStartFormId = 10003;
extern UINT16 gStartFormId;
extern UINT16 gCurrentFormId;
// The item focused when the pages were entered.
extern SetupNodeItem *gEntryFocusItem;
// The language when setup was first entered in this power-on: leaving
// setup puts it back when it was changed and not saved.
inline constexpr UINTN kSavedLanguageSize = 20;
extern UINT8 gSavedPlatformLang[kSavedLanguageSize];
// Null until located at the first entry.
extern SetupInterfaceProtocol *gSetupInterface;

// The board's pages that an entry may open instead of the start form, and
// the tuning wizard's kind, which an entry clears before opening it.
extern SetupNode *gSecureErasePageNode;
extern UINT8 gWizardKind;

// The backdrop under every page, shown first.
extern SetupNode *gMainNode;

// EFI_SUCCESS when a page is shown. When the formsets, the defaults or the
// current values cannot be loaded, or the board built no frame to show,
// nothing is shown and the graphical setup must end: the error.
EFI_STATUS EnterGraphicalSetup();
// The last entry failed: the run ends without its loop.
extern bool gSetupPagesFailed;

// Leaving setup: the input panel's cursor stops, and a language changed
// without being saved is put back (the static pages follow it).
void ExitGraphicalSetupCleanup();
