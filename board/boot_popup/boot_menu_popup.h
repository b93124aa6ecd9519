// The boot menu pop-up of the setup's pages: every bootable entry the user
// may see, by name, in boot order; choosing one boots it at once, and the
// setup continues when it returns. With nothing to boot a message says so.
#pragma once

#include "platform/uefi/types.h"

struct SetupNode;
struct SetupNodeItem;

extern SetupNode *gBootMenuPopupNode;
// The bootable entries counted when the pop-up was opened.
extern UINT16 gBootMenuCount;

void OpenBootMenuPopup();
// Builds the pop-up's nodes into gBootMenuPopupNode (the old ones released).
void BuildBootMenuPopup();
// The list's callback: kBoardListFill puts the shown entries' names in; a
// row index boots the entry shown in that row; Escape (or any index that
// is not a row) only closes the pop-up. Returns 0.
INT32 BootMenuListCallback(SetupNodeItem *item, INT32 *choice);
// Shows the current form page again, without a focus item: the Cancel of
// the board's pop-ups.
void ReturnToCurrentPage(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
