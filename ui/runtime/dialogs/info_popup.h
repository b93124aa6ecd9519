// The information pop-up: a title and a line of help over a list, with Ok
// and Cancel. Another driver's post menu is shown in it. A question whose
// callback may open such a menu (a link with a callback, the menu actions
// that pick from a list) fills the pop-up with itself first: the list is
// then that question's, also when the pop-up is built again for the menu.
#pragma once

#include "platform/uefi/protocols/hii.h"

struct SetupNode;
struct SetupNodeItem;

// The pop-up's root; null until first built.
extern SetupNode *gInfoPopupNode;

// Builds the pop-up again, the widgets of the last one released first,
// with the default title and no help.
void BuildInfoPopup();
// Gives every list of node's subtree (the pop-up's, own id 21) a value
// item that copies item's question, and keeps another copy for the next
// build of the pop-up. A null item forgets the kept one.
void FillInfoPopup(SetupNode *node, const SetupNodeItem *item);
// The question the pop-up was last filled with, or null.
const SetupNodeItem *InfoPopupQuestion();
// Title and help by engine string id (0: the default title, no help).
void SetOptionListTexts(EFI_STRING_ID title, EFI_STRING_ID help);
// Releases the pop-up's widgets and forgets it as a shown page.
void FreeInfoPopup();

// The item of the pop-up's list; null until first built.
SetupNodeItem *InfoPopupListItem();
