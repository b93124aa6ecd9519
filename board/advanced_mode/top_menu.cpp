/*
 * Fills the top menu with tabs and keeps in each tab's item a small record that says which page to
 * reopen. BuildAdvancedTopMenu writes the records with the tab's own page as the first one to
 * reopen, RememberTopMenuPage replaces that page, and TopMenuEntryCallback reads it back when the
 * tab is activated. The callback and the focus code share gInTopMenuFocus, which tells a focus set
 * by the program from a choice of the user. Parent chains are compared with gRootPageId, so the
 * menu has to be built before pages are remembered.
 */
#include "board/advanced_mode/top_menu.h"

#include <new>

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/form_page_stack.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/page_slide.h"
#include "board/favourites/pinlist_page.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/page_lookup.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"

namespace {

// The parent chain of a page is never longer than the page list; a longer
// one is a loop.
UINT16 TopLevelFormOf(UINT16 pageId) {
  const UINT32 count = GetPageCount();
  PageInfo *page = FindPageById(pageId);
  for (UINT32 steps = 0; page != nullptr && steps < count; ++steps) {
    // A page that names itself as parent counts as top level too, which ends the walk at once. For
    // example, with page 7 under page 3 and page 3 under the root, the second step returns the
    // form of page 3.
    if (page->ParentPage == gRootPageId || page->ParentPage == 0 || page->ParentPage == page->PageIndex)
      return page->FormId;
    page = FindPageById(page->ParentPage);
  }
  // Reached when a parent is missing from the page list or the steps run out.
  return 0;
}

SetupNode *NewTab(const PageInfo &page) {
  SetupNode *node = NewItemNode(ItemTag::Board, advanced_kind::kTopMenuEntry);
  if (node == nullptr) return nullptr;
  SetupNodeItem *item = node->Item;
  // The favourites tab has its own handler; the other tabs share TopMenuEntryCallback.
  item->Handler = page.FormId == advanced_form::kPinlist ? PinlistTabCallback : TopMenuEntryCallback;
  item->Data = item->BoardData;
  item->FormId = page.FormId;
  item->EnginePageIndex = page.PageIndex;
  // The tab's page is stored both as the last page and as the page itself, so the first choice of
  // a tab opens its own form.
  WriteTopMenuEntry(*item, {page.FormId, page.PageIndex, page.PageIndex, page.ParentPage});
  node->FormatCode = ValueFormat::Text;
  node->TypeCode = WidgetType::TextButton;
  node->NodeId = advanced_node::kTopMenuEntry;
  node->SubId = frame_row::kTopMenuEntry;
  node->HasCallback = true;
  return node;
}

}  // namespace

TopMenuEntryData ReadTopMenuEntry(const SetupNodeItem &item) {
  TopMenuEntryData data;
  // The record is copied as bytes in both directions, so the board data needs no particular
  // alignment. A change to the copy has no effect until WriteTopMenuEntry stores it.
  CopyMem(&data, item.BoardData, sizeof(data));
  return data;
}

void WriteTopMenuEntry(SetupNodeItem &item, const TopMenuEntryData &data) {
  CopyMem(item.BoardData, &data, sizeof(data));
}

bool IsTopMenuPage(const PageInfo &page, UINT16 rootPageId) {
  if (!page.HasHandle() || page.FormId == advanced_form::kRoot) return false;
  // The flag marks the exceptions: a page is top level unless it is set.
  if ((page.Flags & page_flags::kNotTopLevel) != 0) return false;
  return page.ParentPage == rootPageId || page.ParentPage == 0;
}

SetupNode *TopMenuNode() { return FindNodeById(gRefreshPageNode, advanced_node::kTopMenu); }

void BuildAdvancedTopMenu() {
  SetupNode *menu = TopMenuNode();
  if (menu == nullptr) return;
  // The root is looked up before the loop because IsTopMenuPage compares parents with gRootPageId,
  // and children may stand before the root in the page list.
  if (PageInfo *root = FindPageByKey(advanced_form::kRoot)) gRootPageId = root->PageIndex;
  const UINT32 count = GetPageCount();
  for (UINT32 index = 0; index < count; ++index) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(index, &page)) || page == nullptr || !page->HasHandle()) continue;
    if (page->FormId == advanced_form::kRoot) {
      gRootPageId = page->PageIndex;
      continue;
    }
    if (!IsTopMenuPage(*page, gRootPageId)) continue;
    SetupNode *tab = NewTab(*page);
    if (tab == nullptr) return;
    AppendChildNode(menu, tab);
  }
  // The layout is applied once the tabs exist, so that it reaches them as well as the menu.
  ApplyLayoutTable(menu, FrameLayout());
}

SetupNode *FindTopMenuEntry(UINT16 formId) {
  SetupNode *menu = TopMenuNode();
  for (SetupNode *tab = menu != nullptr ? menu->FirstChild : nullptr; tab != nullptr; tab = tab->Next) {
    if (tab->Item != nullptr && ReadTopMenuEntry(*tab->Item).FormId == formId) return tab;
  }
  return nullptr;
}

void TopMenuEntryCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (item == nullptr || EventCodeOf(event) != WidgetEvent::Activate) return;
  // Cleared before the page is shown, because RememberTopMenuPage credits pages to the favourites
  // tab while this is set.
  gFavouritesNavigation = false;
  // Kept from before the switch, as showing the page may change gCurrentFormId.
  const UINT16 previousForm = gCurrentFormId;
  HideAllFormPages();
  ShowFormPageFromTab(ReadTopMenuEntry(*item).LastPageId, item);
  ShowGraphicsCardHelp();
  // No slide when FocusTopMenuEntry caused the activation, or when the form on show is still the
  // same.
  if (!gInTopMenuFocus && gCurrentFormId != previousForm) StartPageSlide();
  gPageRefreshFocus = item;
}

void FocusTopMenuEntry(UINT16 formId) {
  SetupNode *tab = FindTopMenuEntry(formId);
  if (tab == nullptr || tab->Widget == nullptr) return;
  CView *view = tab->Widget->GetView();
  CView *focusable = view != nullptr ? view->NextFocusable(view) : nullptr;
  if (focusable == nullptr) return;
  gInTopMenuFocus = true;
  GetEventLoop()->BroadcastSetFocus(focusable);
  // The queue runs while gInTopMenuFocus is still set, so work deferred by the focus change sees
  // the flag as well.
  GetDeferredQueue()->Run();
  gInTopMenuFocus = false;
}

void RememberTopMenuPage(UINT16 pageId) {
  // While the favourites lead, the page's own parent chain is ignored and the favourites tab
  // remembers it.
  const UINT16 formId = gFavouritesNavigation ? advanced_form::kPinlist : TopLevelFormOf(pageId);
  SetupNode *tab = FindTopMenuEntry(formId);
  if (tab == nullptr || tab->Item == nullptr) return;
  TopMenuEntryData data = ReadTopMenuEntry(*tab->Item);
  data.LastPageId = pageId;
  WriteTopMenuEntry(*tab->Item, data);
}

CHAR16 *TopMenuEntryTitle(const SetupNodeItem &item) {
  // Uses PageId and not LastPageId, so the title stays that of the tab's form whichever page was
  // last shown under it.
  PageInfo *page = FindPageById(ReadTopMenuEntry(item).PageId);
  if (page == nullptr || !page->HasHandle()) return nullptr;
  return GetHiiStringCopy(page->Handle(), page->Title, nullptr);
}
