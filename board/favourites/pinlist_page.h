// The favourites page: a tree of every form's settings on the left, the
// favourites on the right. Enter on a setting adds it, Delete on a
// favourite removes it and F4 on a favourite opens its page with the
// setting focused. The page is built once per setup run; a form's tree
// is built the first time it is shown.
#pragma once

#include "board/advanced_mode/default_pinlist.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

// What a node of the page stands for, kept in its item's board data.
enum class PinlistEntryRole : UINT8 {
  FormTab = 1,
  TreeItem = 2,
  Favourite = 3,
  Help = 4,  // the help area, showing a setting's help
};

struct PinlistEntryData {
  PinlistRecord Record;
  UINT16 PageIndex = 0;  // the control's page; the tab's form page
  PinlistEntryRole Role = PinlistEntryRole::TreeItem;
  bool Expands = false;
};
static_assert(sizeof(PinlistEntryData) <= sizeof(SetupNodeItem::BoardData));

PinlistEntryData ReadPinlistEntry(const SetupNodeItem &item);

extern SetupNode *gPinlistPage;
// The expand button last expanded every tree.
extern bool gTreesExpanded;

// Reads the favourites (once per setup run) and builds the page.
void BuildPinlistPage();
// Shows the page with the tree of the form (the main form by default).
void OpenPinlistPage();
void OpenPinlistTreeForm(UINT16 formId);
// F3: only while the frame of the advanced mode is shown.
void OpenPinlistHotKey(void *, void *, void *);
// The frame's "Pinlist(F3)" button: opens the page; its tooltip on hover.
void PinlistButtonCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// The favourites tab of the advanced mode's top menu: opens the favourites
// form, from which followed links count their depth.
void PinlistTabCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// The nodes' handlers.
void PinlistFormTabCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void FormTreeItemCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void PinlistListItemCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void DeleteAllPinlistItems(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void RecoverDefaultPinlistItems(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ToggleExpandAllTrees(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void FormTreePageUp(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void FormTreePageDown(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// The text of a node of the page: a tab's form title or a setting's
// prompt, as a pool string; null for other items.
CHAR16 *PinlistEntryText(const SetupNodeItem &item);
// The favourites shown on the page, in order (the page's nodes, not the
// stored list): for checks of what the page lists.
UINT32 PinlistPageFavouriteCount();

// Releases the page's widgets and nodes (the end of a setup run).
void ReleasePinlistPage();

// Driver entry: F3 and the page's builder.
void RegisterPinlistPage();
