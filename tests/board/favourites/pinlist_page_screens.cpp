// Shots of the favourites page for `make screenshots`: the board's own
// forms and setup data loaded as the setup's start loads them, the stored
// list empty, and the page with the Main form's tree and two of its
// settings pinned.
#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_mode.h"
#include "board/favourites/pinlist_page.h"
#include "board/favourites/pinlist_store.h"
#include "tests/screens/board_forms_stage.h"
#include "tests/screens/page_stage.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup/setup_node.h"

namespace {

// After the picture: the page, the list and the board's forms go again
// before the next shot and the machine's end.
void ReleaseShot() {
  ReleasePinlistPage();
  // The frame's rows point into the list: the frame goes first.
  if (gRefreshPageNode != nullptr) FreeNodeTree(gRefreshPageNode);
  gRefreshPageNode = nullptr;
  FreePinlist();
  ReleaseBoardFormsShot();
}

void ShowFavourites(ScreenStage &stage) {
  PreparePageStage(stage);
  LoadBoardFormsForShot();
  OpenAdvancedModeSetup();
  BuildAdvancedModePages();
  OpenPinlistPage();
  // Two of the Main form's settings pinned, as Enter on them pins them.
  int pinned = 0;
  ForEachNode(gPinlistPage, [&pinned](SetupNode *node) {
    SetupNodeItem *item = node->Item;
    if (pinned == 2 || item == nullptr || item->Kind != item_kind::kPinlistEntry ||
        ReadPinlistEntry(*item).Role != PinlistEntryRole::TreeItem ||
        ReadPinlistEntry(*item).Record.FormId != advanced_form::kMain)
      return;
    ++pinned;
    item->Handler(item, nullptr, item->Kind, nullptr);
  });
}

const PageShotRegistration kPage("favourites", "favourites", ShowFavourites, ReleaseShot);

}  // namespace
