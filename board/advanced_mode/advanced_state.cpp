/*
 * Defines the advanced mode's shared navigation state, starting with no pages or pop-ups and the
 * favourites at depth zero, going forward.
 */
#include "board/advanced_mode/advanced_state.h"

SetupNode *gPreviousAdvancedFormPageNode = nullptr;
UINT16 gRootPageId = 0;
bool gFavouritesNavigation = false;
UINT8 gFavouritesDepth = 0;
FavouritesDirection gFavouritesDirection = FavouritesDirection::Forward;
bool gInTopMenuFocus = false;
SetupNode *gFaqPopupNode = nullptr;
SetupNode *gLanguagePopupNode = nullptr;
SetupNodeItem *gPageRefreshFocus = nullptr;
bool gRestoreRememberedFocus = false;
