#include "board/actions/hot_keys.h"

#include "board/actions/confirmations.h"
#include "board/change_log/save_summary_page.h"
#include "board/secure_erase/secure_erase_page.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

// The advanced mode's frame is the page shown, with no pop-up over it.
bool OnAdvancedRoot() { return gRefreshPageNode != nullptr && gLastShownPageNode == gRefreshPageNode; }

}  // namespace

void SaveHotKey(void *, void *, void *) {
  if (OnAdvancedRoot()) OpenSaveSummaryPage(nullptr);
}

void LoadPreviousValuesHotKey(void *, void *, void *) {
  if (OnAdvancedRoot()) ShowBoardConfirmation(BoardAction::LoadPreviousValues);
}

void LoadOptimizedDefaultsHotKey(void *, void *, void *) {
  if (OnAdvancedRoot()) ShowBoardConfirmation(BoardAction::LoadOptimizedDefaults);
}

void GeneralHelpHotKey(void *, void *, void *) {
  if (OnAdvancedRoot()) ShowGeneralHelp();
}

void EscapeHotKey(void *, void *, void *) {
  if (OnAdvancedRoot()) {
    ShowBoardConfirmation(BoardAction::LeaveToFrontPage);
    return;
  }
  if (SecureEraseEscape()) return;
  ShowPageNode(gCurrentFormPageNode, gFocusItem);
}
