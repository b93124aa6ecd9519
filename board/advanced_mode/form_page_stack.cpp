#include "board/advanced_mode/form_page_stack.h"

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/form_item_list.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/top_menu.h"
#include "board/favourites/pinlist_store.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/form_page_rows.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/page_lookup.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/layout_batch.h"
#include "ui/runtime/views/view.h"

namespace {

bool IsFormPage(const SetupNode &node) { return node.NodeId == advanced_node::kFormPage && node.Item != nullptr; }

// A form page made anew gives the old one back whole: its widgets leave
// the view tree and its nodes are freed, so that nothing grows with each
// opening and no search finds the old page again.
void DropFormPage(SetupNode *formPage) {
  if (gAdvancedFormPageNode == formPage) gAdvancedFormPageNode = nullptr;
  if (gPreviousAdvancedFormPageNode == formPage) gPreviousAdvancedFormPageNode = nullptr;
  // A view held a while longer (by the focus or a click under way) must
  // not report to the freed nodes.
  ForEachNode(formPage, [](SetupNode *node) {
    if (node->Widget == nullptr) return;
    node->Widget->SetCallback(nullptr);
    node->Widget->SetContext(nullptr);
  });
  ReleaseNodeWidgets(formPage);
  if (formPage->Parent != nullptr) RemoveChildNode(formPage->Parent, formPage);
  FreeNodeTree(formPage);
}

// The row whose control the page remembers, and the first focusable view
// in it; null when none matches.
CView *RememberedRowView(SetupNode *formPage) {
  const RememberedFocus remembered = ReadRememberedFocus(*formPage->Item);
  if (remembered.QuestionKey == 0 && remembered.ControlNumber == 0) return nullptr;
  SetupNode *rows = FindNodeById(formPage, advanced_node::kItemList);
  for (SetupNode *row = rows != nullptr ? rows->FirstChild : nullptr; row != nullptr; row = row->Next) {
    if (row->Item == nullptr || row->Widget == nullptr || !MatchesRememberedFocus(*row->Item, remembered)) continue;
    CView *view = row->Widget->GetView();
    return view != nullptr ? view->NextFocusable(view) : nullptr;
  }
  return nullptr;
}

void FocusFormPage(SetupNode *formPage) {
  CEventLoop *loop = GetEventLoop();
  CView *target = gRestoreRememberedFocus ? RememberedRowView(formPage) : nullptr;
  gRestoreRememberedFocus = false;
  if (target == nullptr) {
    CView *pageView = NodeView(*formPage);
    CView *first = pageView != nullptr ? pageView->GetFirstChild() : nullptr;
    target = first != nullptr ? first->NextFocusable(first) : nullptr;
  }
  if (target == nullptr) return;
  loop->BroadcastSetFocus(target);
  GetDeferredQueue()->Run();
}

// Steps shared by the openers: the page's rows brought up to the engine
// page, its widgets made when it has none, and it alone shown and focused.
void ShowFormPage(SetupNode *formPage, PageInfo &page, SetupNodeItem *focusItem, bool wholeFrame, bool focusRows) {
  gFocusItem = focusItem != nullptr ? focusItem : formPage->Item;
  gCurrentPageId = page.PageIndex;
  gCurrentFormPageNode = gRefreshPageNode;
  MarkNodeForUpdate(formPage);
  SetupNode *rows = FindNodeById(formPage, advanced_node::kItemList);
  if (rows != nullptr) {
    UpdateChildConditions(rows);
    if (RefreshTemplateRows(rows, page)) {
      RaiseUpdateLevel(rows, UpdateLevel::Rebuild);
      gRestoreRememberedFocus = true;
    }
  }
  if (formPage->Widget == nullptr && formPage->Parent != nullptr && formPage->Parent->Widget != nullptr) {
    // The rows are arranged once they all have their sizes.
    CLayoutBatch batch;
    CreateNodeWidgets(formPage);
    InitNodeWidgets(formPage, NodeInitStep::Bind);
    InitNodeWidgets(formPage, NodeInitStep::Load);
  }
  SyncNodeWidget(wholeFrame ? gRefreshPageNode : formPage);

  gPreviousAdvancedFormPageNode = gAdvancedFormPageNode;
  gAdvancedFormPageNode = formPage;
  // The page shown is the stack's first child, so that the focus, which
  // searches children in order, finds its rows before the hidden pages'.
  if (CView *view = NodeView(*formPage)) {
    view->SetVisible(true);
    view->SendToBack();
  }
  gCurrentFormId = page.FormId;
  if (focusRows) FocusFormPage(formPage);
  PoolPtr<CHAR16> title(GetHiiStringCopy(page.Handle(), page.Title, nullptr));
  DebugTrace(0, "Foyer: form %d shown (%s)\n", page.FormId, title ? title.get() : u"");
}

// The form page of the engine page, built when it has none; the slot page
// is always built anew.
SetupNode *FormPageToOpen(UINT16 pageId, PageInfo *page) {
  SetupNode *formPage = FindFormPageByPageId(pageId);
  if (formPage != nullptr && page->FormId == advanced_form::kSlots) {
    DropFormPage(formPage);
    formPage = nullptr;
  }
  // The favourites tab is built again after the list changed.
  if (formPage != nullptr && page->FormId == advanced_form::kPinlist && gPinlistChanged) {
    DropFormPage(formPage);
    formPage = nullptr;
  }
  if (page->FormId == advanced_form::kPinlist) gPinlistChanged = false;
  if (formPage == nullptr) {
    BuildFormItemList(pageId, pageId + 1U);
    formPage = FindFormPageByPageId(pageId);
  }
  return formPage;
}

}  // namespace

SetupNode *FormPageStackNode() { return FindNodeById(gRefreshPageNode, advanced_node::kFormPageStack); }

SetupNode *FindFormPageByPageId(UINT16 pageId) {
  SetupNode *stack = FormPageStackNode();
  for (SetupNode *node = stack != nullptr ? stack->FirstChild : nullptr; node != nullptr; node = node->Next) {
    if (IsFormPage(*node) && node->Item->EnginePageIndex == pageId) return node;
  }
  return nullptr;
}

SetupNode *FindFormPageByFormId(UINT16 formId) {
  SetupNode *stack = FormPageStackNode();
  for (SetupNode *node = stack != nullptr ? stack->FirstChild : nullptr; node != nullptr; node = node->Next) {
    if (IsFormPage(*node) && node->Item->FormId == formId) return node;
  }
  return nullptr;
}

void HideAllFormPages() {
  SetupNode *stack = FormPageStackNode();
  // The stack forgets the row last focused in it: that row is hidden now.
  if (CView *view = stack != nullptr ? NodeView(*stack) : nullptr) view->SetUserData(nullptr);
  for (SetupNode *node = stack != nullptr ? stack->FirstChild : nullptr; node != nullptr; node = node->Next) {
    if (!IsFormPage(*node)) continue;
    if (CView *view = NodeView(*node)) view->SetVisible(false);
  }
}

SetupNode *OpenFormPageNode(UINT16 pageId) {
  PageInfo *page = FindPageById(pageId);
  if (page == nullptr || !page->HasHandle()) return nullptr;
  SetupNode *formPage = FormPageToOpen(pageId, page);
  if (formPage == nullptr) return nullptr;

  if (gFavouritesNavigation) {
    if (gFavouritesDirection == FavouritesDirection::Forward) {
      ++gFavouritesDepth;
    } else if (gFavouritesDirection == FavouritesDirection::Back && gFavouritesDepth > 0) {
      --gFavouritesDepth;
    }
    gFavouritesDirection = FavouritesDirection::Forward;
  }
  HideAllFormPages();
  RememberTopMenuPage(pageId);
  ShowFormPage(formPage, *page, nullptr, true, true);
  return formPage;
}

CControl *OpenAdvancedFormPage(UINT16 pageId) {
  SetupNode *formPage = OpenFormPageNode(pageId);
  return formPage != nullptr ? formPage->Widget : nullptr;
}

void ShowFormPageFromTab(UINT16 pageId, SetupNodeItem *tabItem) {
  PageInfo *page = FindPageById(pageId);
  if (page == nullptr || !page->HasHandle()) return;
  SetupNode *formPage = FormPageToOpen(pageId, page);
  if (formPage == nullptr) return;
  ShowFormPage(formPage, *page, tabItem, false, false);
}

bool GoBackFromFormPage() {
  if (gFavouritesNavigation) {
    gFavouritesDirection = FavouritesDirection::Back;
    if (gFavouritesDepth == 1) {
      PageInfo *favourites = FindPageByKey(advanced_form::kPinlist);
      if (favourites != nullptr) return OpenFormPageNode(favourites->PageIndex) != nullptr;
    }
  }
  PageInfo *page = FindPageById(gCurrentPageId);
  if (page == nullptr || page->ParentPage <= 1 || page->ParentPage == gRootPageId) return false;
  return OpenFormPageNode(page->ParentPage) != nullptr;
}

void ParentLinkCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (item == nullptr || EventCodeOf(event) != WidgetEvent::Activate) return;
  gFavouritesDirection = FavouritesDirection::Back;
  if (gFavouritesNavigation && gFavouritesDepth == 1) {
    if (PageInfo *favourites = FindPageByKey(advanced_form::kPinlist)) OpenAdvancedFormPage(favourites->PageIndex);
    return;
  }
  OpenAdvancedFormPage(ReadParentLink(*item).ParentPageId);
}

void SetHelpText(const CHAR16 *text) {
  SetupNode *help = FindNodeById(gRefreshPageNode, advanced_node::kHelpText);
  if (help == nullptr || help->Widget == nullptr) return;
  const CHAR16 *shown = text != nullptr ? text : u"";
  const UINTN bytes = (StrLen(shown) + 1) * sizeof(CHAR16);
  auto *copy = static_cast<CHAR16 *>(AllocateCopyPool(bytes, shown));
  if (copy == nullptr) return;
  help->Widget->SetFormat(static_cast<UINT32>(ValueFormat::Text));
  help->Widget->SetText(copy, bytes);
  if (CView *view = help->Widget->GetView()) view->MarkDirty();
}

bool ShowGraphicsCardHelp() {
  if (gCurrentFormId != advanced_form::kSlots) return false;
  PoolPtr<CHAR16> text(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::SlotRecommendation), nullptr));
  SetHelpText(text.get());
  return true;
}
