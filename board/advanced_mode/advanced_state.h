// Where the advanced mode stands: the form page shown before the current
// one, and the favourites tab's back-and-forward count. The runtime's own
// globals (the frame root, the form page shown, the start and current
// forms, the focus item, the current page id) stay in the runtime.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

struct SetupNode;
struct SetupNodeItem;

enum class FavouritesDirection : UINT8 {
  Forward = 0,
  Back = 1,
  None = 2,
};

extern SetupNode *gPreviousAdvancedFormPageNode;
// The page id of the root of the top-level forms.
extern UINT16 gRootPageId;
extern bool gFavouritesNavigation;
extern UINT8 gFavouritesDepth;
extern FavouritesDirection gFavouritesDirection;
// Set while FocusTopMenuEntry runs: the tab's callback slides no pages.
extern bool gInTopMenuFocus;
extern SetupNode *gFaqPopupNode;
extern SetupNode *gLanguagePopupNode;
// The item focused when the frame is shown again after a page refresh:
// the tab last chosen.
extern SetupNodeItem *gPageRefreshFocus;
// Set when opening a page had to make its rows again: the focus then goes
// back to the row last focused on it.
extern bool gRestoreRememberedFocus;
