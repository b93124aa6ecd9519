// Three pages of the graphical setup beside the forms: the front page (a
// start screen whose five buttons the user can reorder by dragging), the
// boot priority page (the boot order as a list to drag), and the BBS menu
// (the bootable entries; choosing one boots it).
#pragma once

#include "board/front_page/front_page_order.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

// The order dragged on the front page and not yet stored.
struct PendingFrontPageOrder {
  bool Held = false;
  FrontPageOrder Rows = TableFrontPageOrder();
};
extern PendingFrontPageOrder gFrontPageOrder;

void BuildFrontPageLayout();
// Stores the order held in "FPLayoutOrder" and forgets it; nothing (and
// EFI_SUCCESS) when none is held. A first start holds the table's order.
// A refused write keeps the order held for the next save.
EFI_STATUS WriteFrontPageOrder();

void BuildBootPriorityPage();
// EFI_NOT_FOUND when the cache has no boot order.
EFI_STATUS BuildBootPriorityList();
void BuildBootPopupMenu();
// Builds all three pages (the old ones released).
void BuildFrontPages();
// Driver entry: the three pages are built with the setup's static pages.
void RegisterFrontPages();

// The front page's buttons.
void EnterSetupButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void LeaveSetupButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void LaunchShellButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ShowBootPriorityButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void ShowBootPopupButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// The strip's drop: the buttons' order as they now stand.
void FrontPageStripCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// The other pages' back buttons ask before they leave.
void BootPriorityBackButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void BootPopupBackButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// A drop on the priority page's list becomes the order its confirmation
// writes.
void BootPriorityListCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// A row of the BBS menu: boots exactly the entry it shows.
void BootPopupEntryCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// The shell's file in the firmware volume, and on a file system.
inline constexpr EFI_GUID kShellFileGuid = {
    0xC57AD6B7, 0x0515, 0x40A8, {0x9D, 0x21, 0x55, 0x16, 0x52, 0x85, 0x4E, 0x37}};
inline constexpr CHAR16 kShellFileName[] = u"shell.efi";
