/*
 * Builds and runs the favourites page: form tabs, a settings tree per form, and the list of
 * favourites. The fixed nodes come from a table; tabs, tree items and favourites are added with a
 * PinlistEntryData inside their item, which the callbacks and PinlistEntryText read back. Clicks
 * on tree items add a record to the store and a row to the list, and clicks on a favourite open
 * its setting or remove it. Nodes are found through gPinlistPage, so it must be set before
 * anything is added, and a node added to a page with widgets needs MakeWidgets.
 */
#include "board/favourites/pinlist_page.h"

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/form_page_stack.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/top_menu.h"
#include "board/change_log/change_popup.h"
#include "board/favourites/form_tree.h"
#include "board/favourites/pinlist_layout.h"
#include "board/favourites/pinlist_store.h"
#include "board/favourites/tree_widgets.h"
#include "engine/core/hook_defaults/key_actions.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/page_lookup.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/page_table.h"

#include <new>
#include <vector>

// Root of the built page, null while there is none. ReleasePinlistPage frees the tree and sets it
// back to null.
SetupNode *gPinlistPage = nullptr;
// What the expand-all button did last; its label and pictures offer the opposite.
bool gTreesExpanded = false;

namespace {

using pinlist_layout::Look;
using pinlist_layout::Node;

constexpr UINT32 Id(Node node) { return static_cast<UINT32>(node); }
constexpr INT32 At(Look look) { return static_cast<INT32>(look); }
constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }

// What a favourite's widget reports: open its setting, or remove it.
constexpr UINT32 kFavouriteOpen = 3;

using F = ValueFormat;
using T = WidgetType;

// Columns five and six link rows to parents by Node id, the last gives the layout group. The three
// pictures share one Node id and so do the two headings, so the group is what tells them apart.
constexpr PageTableRow kRows[] = {
    {nullptr, 0, F::None, T::PageContainer, 0, Id(Node::Root), At(Look::Root)},
    {nullptr, 0, F::None, T::Picture, Id(Node::Root), Id(Node::Picture), At(Look::Backdrop)},
    {nullptr, 0, F::None, T::Picture, Id(Node::Root), Id(Node::Picture), At(Look::TreePanel)},
    {nullptr, 0, F::None, T::Picture, Id(Node::Root), Id(Node::Picture), At(Look::FavouritesPanel)},
    {nullptr, Text(EngineString::PinlistTreeHeading), F::Text, T::StaticText, Id(Node::Root), Id(Node::Heading),
     At(Look::TreeHeading)},
    {nullptr, Text(EngineString::PinlistHeading), F::Text, T::StaticText, Id(Node::Root), Id(Node::Heading),
     At(Look::FavouritesHeading)},
    {nullptr, 0, F::None, T::PageContainer, Id(Node::Root), Id(Node::TabBox), At(Look::TabBox)},
    {nullptr, 0, F::None, T::VerticalListContainer, Id(Node::TabBox), Id(Node::Tabs), At(Look::Tabs)},
    {nullptr, 0, F::None, T::PageContainer, Id(Node::Root), Id(Node::TreeArea), At(Look::TreeArea)},
    {nullptr, 0, F::None, T::PageContainer, Id(Node::Root), Id(Node::TreeButtons), At(Look::TreeButtons)},
    // The tree buttons show pictures only (the layout's).
    {FormTreePageUp, 0, F::None, T::TextButton, Id(Node::TreeButtons), Id(Node::PageUp), At(Look::PageUp)},
    {FormTreePageDown, 0, F::None, T::TextButton, Id(Node::TreeButtons), Id(Node::PageDown), At(Look::PageDown)},
    {ToggleExpandAllTrees, 0, F::None, T::TextButton, Id(Node::TreeButtons), Id(Node::Toggle), At(Look::Toggle)},
    {nullptr, Text(EngineString::PinlistExpandAll), F::Text, T::StaticText, Id(Node::TreeButtons),
     Id(Node::ToggleLabel), At(Look::ToggleLabel)},
    {nullptr, 0, F::None, T::PageContainer, Id(Node::Root), Id(Node::FavouritesBox), At(Look::FavouritesBox)},
    {nullptr, 0, F::None, T::VerticalListContainer, Id(Node::FavouritesBox), Id(Node::Favourites),
     At(Look::Favourites)},
    {nullptr, 0, F::None, T::PageContainer, Id(Node::Root), Id(Node::Frame), At(Look::Frame)},
    {nullptr, 0, F::None, T::PageContainer, Id(Node::Root), Id(Node::BottomButtons), At(Look::BottomButtons)},
    {RecoverDefaultPinlistItems, Text(EngineString::PinlistRecoverDefault), F::Text, T::TextButton,
     Id(Node::BottomButtons), Id(Node::Recover), At(Look::Recover)},
    {DeleteAllPinlistItems, Text(EngineString::PinlistDeleteAll), F::Text, T::TextButton, Id(Node::BottomButtons),
     Id(Node::DeleteAll), At(Look::DeleteAll)},
    {ReturnToCurrentFormPage, Text(EngineString::PinlistExit), F::Text, T::TextButton, Id(Node::BottomButtons),
     Id(Node::Exit), At(Look::Exit)},
    {nullptr, 0, F::None, T::Picture, Id(Node::Root), Id(Node::Decoration), At(Look::Decoration)},
    {nullptr, Text(EngineString::PinlistHelp), F::Text, T::StaticText, Id(Node::Root), Id(Node::Help), At(Look::Help)},
};

// Rows without a button's id become labels when they have a string, else nodes without content.
UINT32 KindOf(const PageTableRow &row) {
  switch (static_cast<Node>(row.OwnId)) {
    case Node::Root:
      return item_kind::kBoardKeyRoot;
    case Node::PageUp:
    case Node::PageDown:
    case Node::Toggle:
    case Node::Recover:
    case Node::DeleteAll:
    case Node::Exit:
      return item_kind::kBoardButton;
    default:
      return row.StringId != 0 ? item_kind::kBoardLabel : item_kind::kBoardNothing;
  }
}

// Forms that get no tab of their own on the page.
constexpr UINT16 kNoTabForms[] = {advanced_form::kEngineering, advanced_form::kPinlist};
// Forms whose trees are built with the page.
constexpr UINT16 kFirstTrees[] = {advanced_form::kRoot, advanced_form::kMain};

// The data is copied into the item's own buffer and Data points at that buffer, so an item copied
// elsewhere would still point into the old one. The assertion stops the build when the entry
// outgrows the buffer.
void WriteEntry(SetupNodeItem &item, const PinlistEntryData &data) {
  static_assert(sizeof(data) <= sizeof(item.BoardData));
  CopyMem(item.BoardData, &data, sizeof(data));
  item.Data = item.BoardData;
}

// The node comes back without parent or widget; the caller appends it. Its id is the layout group,
// which Find and the layout table go by.
SetupNode *NewNode(WidgetType type, INT32 look, UINT32 kind, ItemHandler handler) {
  SetupNode *node = NewItemNode(ItemTag::Board, kind);
  if (node == nullptr) return nullptr;
  SetupNodeItem *item = node->Item;
  item->Handler = handler;
  node->FormatCode = ValueFormat::Text;
  node->TypeCode = type;
  node->HasCallback = handler != nullptr;
  node->NodeId = look;
  return node;
}

SetupNode *EntryNode(WidgetType type, Look look, ItemHandler handler, const PinlistEntryData &data) {
  SetupNode *node = NewNode(type, At(look), item_kind::kPinlistEntry, handler);
  if (node != nullptr) WriteEntry(*node->Item, data);
  return node;
}

// Meant for groups that occur once on the page. Tabs, trees, tree items and favourites share a
// group among many nodes and have to be told apart by their item.
SetupNode *Find(Look look) { return gPinlistPage != nullptr ? FindNodeById(gPinlistPage, At(look)) : nullptr; }

// Gives a node added to a built page its widget.
void MakeWidgets(SetupNode *parent, SetupNode *node) {
  // A parent without a widget has nothing to attach to, so the node is left as it is.
  if (parent == nullptr || parent->Widget == nullptr) return;
  // The layout comes before the widgets, so that they are created from a node that already has its
  // rectangle and style.
  pinlist_layout::Apply(node);
  CreateNodeWidgets(node);
  InitNodeWidgets(node, NodeInitStep::Bind);
  RaiseUpdateLevel(node, UpdateLevel::Content);
  SyncNodeWidget(node);
  if (CView *view = NodeView(*parent)) view->MarkDirty();
}

void Focus(CView *view) {
  if (view == nullptr) return;
  GetEventLoop()->BroadcastSetFocus(view);
}

// Null when the node has no view or no child, which Focus accepts and ignores.
CView *FirstFocusable(SetupNode *node) {
  CView *view = node != nullptr ? NodeView(*node) : nullptr;
  if (view == nullptr) return nullptr;
  CView *first = view->GetFirstChild();
  return first != nullptr ? view->NextFocusable(first) : nullptr;
}

// The form trees: a vertical list per form under the tree area.
SetupNode *FindTree(UINT16 formId) {
  SetupNode *area = Find(Look::TreeArea);
  // The trees share one node id, so the form id that AddFormTree stored in the item identifies
  // them.
  for (SetupNode *tree = area != nullptr ? area->FirstChild : nullptr; tree != nullptr; tree = tree->Next)
    if (tree->Item->FormId == formId) return tree;
  return nullptr;
}

SetupNode *AddFormTree(PageInfo &page) {
  SetupNode *area = Find(Look::TreeArea);
  if (area == nullptr) return nullptr;
  SetupNode *tree = NewNode(WidgetType::VerticalListContainer, At(Look::FormTree), item_kind::kBoardNothing, nullptr);
  if (tree == nullptr) return nullptr;
  tree->Item->FormId = page.FormId;
  tree->Item->EnginePageIndex = page.PageIndex;
  // Each level hangs under the link that leads to it.
  std::vector<SetupNode *> parents{tree};
  // parents[d] is the node that takes entries of depth d. A link at depth 0 lands under the tree
  // and becomes parents[1]; its entries of depth 1 hang there; the next entry of depth 0 cuts the
  // list back to the tree alone.
  for (const FormTreeEntry &entry : BuildFormTree(page.PageIndex)) {
    // Happens when the link above could not be created: its whole subtree is skipped instead of
    // ending up under a wrong parent.
    if (entry.Depth + 1 > parents.size()) continue;
    parents.resize(entry.Depth + 1);
    PinlistEntryData data{entry.Record, entry.PageIndex, PinlistEntryRole::TreeItem, entry.Expands};
    SetupNode *item = EntryNode(WidgetType::TreeNodeContainer, entry.Expands ? Look::LinkItem : Look::LeafItem,
                                FormTreeItemCallback, data);
    if (item == nullptr) continue;
    AppendChildNode(parents.back(), item);
    if (entry.Expands) parents.push_back(item);
  }
  AppendChildNode(area, tree);
  // Lays out the tree with its items in one go; widgets are left to the caller.
  pinlist_layout::Apply(tree);
  return tree;
}

void AddFormTabs() {
  SetupNode *tabs = Find(Look::Tabs);
  if (tabs == nullptr) return;
  const UINT32 count = GetPageCount();
  for (UINT32 index = 0; index < count; ++index) {
    PageInfo *page = FindPageById(index);
    if (page == nullptr || !IsTopMenuPage(*page, gRootPageId)) continue;
    bool skipped = false;
    for (UINT16 form : kNoTabForms) skipped = skipped || page->FormId == form;
    if (skipped) continue;
    // A tab stands for a form, not a control, so its record holds just the form id.
    PinlistEntryData data{{0, 0, page->FormId}, page->PageIndex, PinlistEntryRole::FormTab, false};
    if (SetupNode *tab = EntryNode(WidgetType::TextButton, Look::FormTab, PinlistFormTabCallback, data))
      AppendChildNode(tabs, tab);
  }
}

// A record whose control is gone or hidden for good gets no row but stays in the store, so the
// list can be shorter than gPinlistCount.
SetupNode *AddFavouriteNode(const PinlistRecord &record) {
  SetupNode *list = Find(Look::Favourites);
  const ControlInfo *control = FindPinlistControl(record);
  PageInfo *page = FindPageByKey(record.FormId);
  if (list == nullptr || control == nullptr || page == nullptr) return nullptr;
  PinlistEntryData data{record, page->PageIndex, PinlistEntryRole::Favourite, false};
  SetupNode *node = EntryNode(WidgetType::IconTextButton, Look::Favourite, PinlistListItemCallback, data);
  if (node == nullptr) return nullptr;
  AppendChildNode(list, node);
  pinlist_layout::Apply(node);
  return node;
}

void RemoveFavouriteNode(SetupNode *node) {
  if (node == nullptr || node->Parent == nullptr) return;
  SetupNode *list = node->Parent;
  // The button may outlive its row, held by the click that removes it or
  // by the focus: what it reports later must not reach the freed row.
  if (node->Widget != nullptr) {
    node->Widget->SetCallback(nullptr);
    node->Widget->SetContext(nullptr);
  }
  // The widgets go while the node still exists, then the node leaves its parent, then its memory
  // is freed. Another order would leave the list or a widget with a pointer to a freed node.
  ReleaseNodeWidgets(node);
  RemoveChildNode(list, node);
  FreeNodeTree(node);
  // The list keeps its place on the page, so it has to be told that a row went and be drawn again.
  if (CView *view = NodeView(*list)) {
    view->NotifyChildChanged();
    view->MarkDirty();
  }
}

void RemoveAllFavouriteNodes() {
  SetupNode *list = Find(Look::Favourites);
  while (list != nullptr && list->FirstChild != nullptr) RemoveFavouriteNode(list->FirstChild);
}

// For a page that is already built: BuildPinlistPage adds its rows without this, as it makes no
// widgets for them.
void AddFavouriteNodes() {
  SetupNode *list = Find(Look::Favourites);
  for (UINT32 i = 0; i < gPinlistCount; ++i) {
    SetupNode *node = AddFavouriteNode(gPinlistRecords[i]);
    if (node != nullptr) MakeWidgets(list, node);
  }
}

// The help area shows the focused setting's help through its item, as
// every node's text is shown.
void ShowHelpOf(const PinlistEntryData &data) {
  SetupNode *help = Find(Look::Help);
  if (help == nullptr) return;
  // A copy with another role: the tree item keeps its own entry, and PinlistEntryText picks the
  // help string for the copy.
  PinlistEntryData shown = data;
  shown.Role = PinlistEntryRole::Help;
  // The node starts as a plain label with the page's help. From the first focused setting on it is
  // an entry, so that its text comes from the control.
  help->Item->Kind = item_kind::kPinlistEntry;
  WriteEntry(*help->Item, shown);
  RaiseUpdateLevel(help, UpdateLevel::Text);
  SyncNodeWidget(help);
  if (CView *view = NodeView(*help)) view->MarkDirty();
}

// The tooltip under the pointer, kept inside the screen.
constexpr INT32 kTooltipWidth = 115;
constexpr INT32 kTooltipHeight = 25;
constexpr INT32 kTooltipBelow = 32;
// The distance below the pointer plus the tooltip's height, 32 + 25.
constexpr INT32 kTooltipRoom = 57;

void ShowPinlistTooltip() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = tooltip != nullptr ? tooltip->GetView() : nullptr;
  CView *root = GetRootController()->RootView;
  if (view == nullptr || root == nullptr) return;
  const auto x = static_cast<INT32>(GetEventLoop()->PointerX);
  const auto y = static_cast<INT32>(GetEventLoop()->PointerY);
  // Close to the right or bottom edge no tooltip is shown. On a 1024x768 root the pointer may be
  // at most at 909, 711.
  if (x + kTooltipWidth > root->GetWidth() || y + kTooltipRoom > root->GetHeight()) return;
  PoolPtr<CHAR16> text(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::PinlistTooltip), nullptr));
  if (!text) return;
  view->SetX(x);
  view->SetY(y + kTooltipBelow);
  view->SetWidth(kTooltipWidth);
  view->SetHeight(kTooltipHeight);
  view->SetVisible(true);
  tooltip->SetTextAndFit(text.get());
  // Counterpart of the SendToBack in HidePinlistTooltip, which leaves the view visible behind the
  // others.
  view->BringToFront();
}

void HidePinlistTooltip() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = tooltip != nullptr ? tooltip->GetView() : nullptr;
  if (view == nullptr) return;
  view->SendToBack();
  view->MarkDirty();
}

// A report without payload counts as opening the favourite. A payload must hold at least four
// bytes.
UINT32 EventValue(const void *payload) {
  UINT32 value = kFavouriteOpen;
  if (payload != nullptr) CopyMem(&value, payload, sizeof(value));
  return value;
}

// The row of the form page that edits the control: its value widget.
SetupNode *ValueNodeOf(SetupNode *formPage, const ControlInfo *control) {
  SetupNode *found = nullptr;
  // The walk is not cut short at a match, so the null test keeps the first one. The control is
  // compared by address: the row must hold the same ControlInfo that FindPinlistControl returned.
  ForEachNode(formPage, [&](SetupNode *node) {
    if (found == nullptr && node->Item != nullptr && node->Item->Tag == ItemTag::Engine &&
        node->Item->Kind == item_kind::kValue && node->Item->Data == control && node->Widget != nullptr)
      found = node;
  });
  return found;
}

void GoToSetting(const PinlistEntryData &data) {
  // Looked up anew, since the control may have become hidden or changed its place after the row
  // was made.
  const ControlInfo *control = FindPinlistControl(data.Record);
  PageInfo *page = FindPageById(data.PageIndex);
  if (control == nullptr || page == nullptr || gBoardPages.OpenAdvancedFormPage == nullptr) return;
  ShowPageNode(gRefreshPageNode, nullptr);
  // The tab of the page's top-level form.
  PageInfo *top = page;
  // Climbs until the parent is the root page, none, or the page itself. For a page two levels
  // below a top form this takes two steps. The guard ends the climb after as many steps as there
  // are pages, should parents form a loop.
  for (UINT32 guard = 0; guard < GetPageCount() && top->ParentPage != 0 && top->ParentPage != gRootPageId &&
                         top->ParentPage != top->PageIndex;
       ++guard) {
    PageInfo *parent = FindPageById(top->ParentPage);
    if (parent == nullptr) break;
    top = parent;
  }
  if (gBoardPages.FocusTopMenuEntry != nullptr) gBoardPages.FocusTopMenuEntry(top->FormId);
  gBoardPages.OpenAdvancedFormPage(page->PageIndex);
  SetupNode *formPage =
      gBoardPages.FindFormPageByPageId != nullptr ? gBoardPages.FindFormPageByPageId(page->PageIndex) : nullptr;
  SetupNode *value = ValueNodeOf(formPage, control);
  // The form page stays open even when the row cannot be found; the focus is then left where it
  // is.
  if (value == nullptr) return;
  Focus(value->Widget->GetView());
  DebugTrace(0, "Foyer: favourite opened on form %d\n", page->FormId);
}

}  // namespace

// Copies out of the item's byte buffer, so the result stays valid after the item is freed. It
// makes sense just for items filled by WriteEntry.
PinlistEntryData ReadPinlistEntry(const SetupNodeItem &item) {
  PinlistEntryData data;
  CopyMem(&data, item.BoardData, sizeof(data));
  return data;
}

// Returns a pool copy that the caller has to free, or null when there is no text. The role decides
// which string it is: a form's title, a control's help or its prompt.
CHAR16 *PinlistEntryText(const SetupNodeItem &item) {
  if (item.Kind != item_kind::kPinlistEntry) return nullptr;
  const PinlistEntryData data = ReadPinlistEntry(item);
  PageInfo *page = FindPageById(data.PageIndex);
  if (page == nullptr || !page->HasHandle()) return nullptr;
  // Has to come before the control lookup: a tab's record has control number 0, which would fetch
  // the form's first control.
  if (data.Role == PinlistEntryRole::FormTab) return GetHiiStringCopy(page->Handle(), page->Title, nullptr);
  ControlInfo *control = nullptr;
  if (EFI_ERROR(GetPageControl(data.PageIndex, data.Record.ControlNumber, &control)) || control == nullptr)
    return nullptr;
  const EFI_STRING_ID id = data.Role == PinlistEntryRole::Help ? control->Help : control->Prompt;
  CHAR16 *text = id != 0 ? GetHiiStringCopy(page->Handle(), id, nullptr) : nullptr;
  // A setting without help of its own: the page's key help.
  if (text == nullptr && data.Role == PinlistEntryRole::Help)
    text = GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::PinlistHelp), nullptr);
  return text;
}

// Replaces a page built earlier. Widgets are not made here, so tabs, trees and favourites are
// plain nodes when it returns.
void BuildPinlistPage() {
  LoadPinlist();
  ReleasePinlistPage();
  SetupNode *root = nullptr;
  if (BuildPageTable(kRows, KindOf, pinlist_layout::PageLayout(), {&root, 1}) != 1 || root == nullptr) return;
  // The root gets the same handler as the Exit button, so input that reaches the root leaves the
  // page the same way.
  root->Item->Handler = ReturnToCurrentFormPage;
  root->HasCallback = true;
  // Set before the calls below, because Find searches under it and would give them null.
  gPinlistPage = root;
  gTreesExpanded = false;
  AddFormTabs();
  for (UINT16 formId : kFirstTrees)
    if (PageInfo *page = FindPageByKey(formId)) AddFormTree(*page);
  for (UINT32 i = 0; i < gPinlistCount; ++i) AddFavouriteNode(gPinlistRecords[i]);
  // Once more for the whole page: the form tabs were appended without a layout of their own.
  pinlist_layout::Apply(root);
  gPinlistChanged = true;
}

// Trees of other forms are built at their first opening and then kept until the page is released,
// so coming back to a form finds its tree as it was left.
void OpenPinlistTreeForm(UINT16 formId) {
  if (gPinlistPage == nullptr) return;
  SetupNode *tree = FindTree(formId);
  if (tree == nullptr) {
    PageInfo *page = FindPageByKey(formId);
    if (page == nullptr) return;
    tree = AddFormTree(*page);
    if (tree == nullptr) return;
    MakeWidgets(Find(Look::TreeArea), tree);
  }
  // Not null at this point: an existing tree was found through the area, and a new one could not
  // have been added without it.
  SetupNode *area = Find(Look::TreeArea);
  // One tree is visible at a time. ToggleExpandAllTrees and the page buttons rely on this to pick
  // the tree they work on.
  for (SetupNode *other = area->FirstChild; other != nullptr; other = other->Next)
    if (CView *view = NodeView(*other)) view->SetVisible(other == tree);
  if (CView *view = NodeView(*tree)) {
    view->BringToFront();
    view->MarkDirty();
  }
  Focus(FirstFocusable(tree));
}

void OpenPinlistPage() {
  if (gPinlistPage == nullptr) BuildPinlistPage();
  // The build can fail and leave no page; the current page then stays.
  if (gPinlistPage == nullptr) return;
  HidePinlistTooltip();
  RaiseUpdateLevel(gPinlistPage, UpdateLevel::Content);
  // Before the tree is chosen, because the choice works on views: visibility and focus are skipped
  // for nodes without one.
  ShowPageNode(gPinlistPage, nullptr);
  OpenPinlistTreeForm(advanced_form::kMain);
  DebugTrace(0, "Foyer: favourites page shown, %d favourites\n", PinlistPageFavouriteCount());
}

void OpenPinlistHotKey(void *, void *, void *) {
  // The key works just while the refresh page is the one shown last; elsewhere it does nothing.
  if (gRefreshPageNode == nullptr || gLastShownPageNode != gRefreshPageNode) return;
  OpenPinlistPage();
}

void PinlistButtonCallback(SetupNodeItem *, void *, UINT32, void *event) {
  // A call without an event record counts as a click.
  if (event == nullptr) {
    OpenPinlistPage();
    return;
  }
  WidgetEventRecord record;
  CopyMem(&record, event, sizeof(record));
  switch (record.Code) {
    case WidgetEvent::Activate:
      OpenPinlistPage();
      break;
    case WidgetEvent::PointerEntered:
      ShowPinlistTooltip();
      break;
    case WidgetEvent::PointerLeft:
      HidePinlistTooltip();
      break;
    default:
      break;
  }
}

void PinlistTabCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  if (item == nullptr || EventCodeOf(event) != WidgetEvent::Activate) return;
  // The tab always opens the favourites themselves, whichever page a
  // favourite led to last.
  TopMenuEntryData tab = ReadTopMenuEntry(*item);
  tab.LastPageId = tab.PageId;
  WriteTopMenuEntry(*item, tab);
  // Runs with the entry already reset, and before the navigation state below is set, so that state
  // holds whatever this call does to it.
  TopMenuEntryCallback(item, payload, kind, event);
  // Pages opened from here count their depth, so that going back from the
  // first of them returns to the favourites.
  gFavouritesNavigation = true;
  gFavouritesDepth = 0;
  gFavouritesDirection = FavouritesDirection::Forward;
}

void PinlistFormTabCallback(SetupNodeItem *item, void *, UINT32, void *) {
  if (item != nullptr) OpenPinlistTreeForm(ReadPinlistEntry(*item).Record.FormId);
}

void FormTreeItemCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (item == nullptr) return;
  const PinlistEntryData data = ReadPinlistEntry(*item);
  WidgetEventRecord record;
  if (event != nullptr) CopyMem(&record, event, sizeof(record));
  // Moving the focus through the tree just updates the help; it must return here, as what follows
  // adds a favourite.
  if (record.Code == WidgetEvent::FlowFocus) {
    ShowHelpOf(data);
    return;
  }
  // When the store does not take the record no row is made either, so a refused record leaves the
  // list unchanged.
  if (!AddPinlistRecord(data.Record)) return;
  SetupNode *list = Find(Look::Favourites);
  SetupNode *node = AddFavouriteNode(data.Record);
  if (node != nullptr) MakeWidgets(list, node);
  DebugTrace(0, "Foyer: favourite added, form %d question %d, %d favourites\n", data.Record.FormId,
             data.Record.QuestionKey, gPinlistCount);
}

namespace {

// Takes the row of a removed favourite off the page, at the end of the turn
// in which it was chosen.
class CFavouriteRemoval final : public CDeferredCall {
 public:
  // Keeps a copy of the record rather than a pointer to the row, which may be gone by the time Run
  // is called.
  void Ask(const PinlistRecord &record) {
    record_ = record;
    Post();
  }
  void Run() override {
    SetupNode *list = Find(Look::Favourites);
    SetupNode *node = list != nullptr ? list->FirstChild : nullptr;
    // Searches by record among the rows that exist now. If Delete All or a rebuild has taken the
    // row away meanwhile, nothing is found and nothing happens.
    while (node != nullptr && (node->Item == nullptr || !SameRecord(ReadPinlistEntry(*node->Item).Record)))
      node = node->Next;
    if (node == nullptr) return;
    // The focus stays in the list: the next favourite, else the one before;
    // it moves before the row goes, so that the row hears its own blur.
    SetupNode *next = node->Next != nullptr ? node->Next : node->Prev;
    if (next != nullptr && next->Widget != nullptr) Focus(next->Widget->GetView());
    RemoveFavouriteNode(node);
    if (SetupNode *help = Find(Look::Help); help != nullptr && NodeView(*help) != nullptr) NodeView(*help)->MarkDirty();
    DebugTrace(0, "Foyer: favourite removed, %d favourites\n", gPinlistCount);
  }

 private:
  bool SameRecord(const PinlistRecord &other) const {
    return other.ControlNumber == record_.ControlNumber && other.QuestionKey == record_.QuestionKey &&
           other.FormId == record_.FormId;
  }

  PinlistRecord record_{};
};

// Created at the first removal and then reused, since a posted call needs an object that outlives
// the click.
CFavouriteRemoval *gFavouriteRemoval = nullptr;

}  // namespace

void PinlistListItemCallback(SetupNodeItem *item, void *payload, UINT32, void *) {
  if (item == nullptr || gPinlistPage == nullptr) return;
  const PinlistEntryData data = ReadPinlistEntry(*item);
  // A value other than kFavouriteOpen asks for removal.
  if (EventValue(payload) == kFavouriteOpen) {
    GoToSetting(data);
    return;
  }
  // The record goes at once, the row later, so until the deferred call has run the list still
  // shows the removed favourite.
  if (!RemovePinlistRecord(data.Record)) return;
  // The click that chose the row still reads it after this handler: the
  // row goes at the end of the turn.
  if (gFavouriteRemoval == nullptr) gFavouriteRemoval = new CFavouriteRemoval();
  gFavouriteRemoval->Ask(data.Record);
}

void DeleteAllPinlistItems(SetupNodeItem *, void *, UINT32, void *) {
  DeleteAllPinlistRecords();
  // The rows can go right away here, unlike in PinlistListItemCallback: the click came from the
  // Delete All button, not from one of them.
  RemoveAllFavouriteNodes();
  if (SetupNode *frame = Find(Look::Frame); frame != nullptr && NodeView(*frame) != nullptr)
    NodeView(*frame)->MarkDirty();
  DebugTrace(0, "Foyer: favourites deleted, %d favourites\n", gPinlistCount);
}

void RecoverDefaultPinlistItems(SetupNodeItem *, void *, UINT32, void *) {
  RemoveAllFavouriteNodes();
  RecoverDefaultPinlistRecords();
  // After the store is reset, as the new rows are made from gPinlistRecords; their widgets are
  // made at once because the page is already up.
  AddFavouriteNodes();
  DebugTrace(0, "Foyer: default favourites, %d favourites\n", gPinlistCount);
}

namespace {

// For nodes of the label kind, whose item holds a string id. The new id overwrites the old one and
// the sync brings the text to the widget.
void SetLabel(Look look, EngineString text) {
  SetupNode *node = Find(look);
  if (node == nullptr) return;
  const BoardTextRecord record{Text(text)};
  CopyMem(node->Item->BoardData, &record, sizeof(record));
  RaiseUpdateLevel(node, UpdateLevel::Text);
  SyncNodeWidget(node);
}

// The toggle shows the pictures of what it does next.
void ShowTogglePictures() {
  SetupNode *toggle = Find(Look::Toggle);
  CControl *button = toggle != nullptr ? toggle->Widget : nullptr;
  if (button == nullptr) return;
  const pinlist_layout::ButtonPictures pictures =
      gTreesExpanded ? pinlist_layout::kCollapsePictures : pinlist_layout::kExpandPictures;
  // The second and third calls are hover and focus, in the same assignment as the layout's
  // pictures. The combined state has no call of its own here and is set directly below.
  SetItemPrimaryData(button, sizeof(kBoardImagePackageGuid), &kBoardImagePackageGuid, pictures.Normal);
  SetItemTertiaryData(button, sizeof(kBoardImagePackageGuid), &kBoardImagePackageGuid, pictures.Hover);
  SetItemSecondaryData(button, sizeof(kBoardImagePackageGuid), &kBoardImagePackageGuid, pictures.Focus);
  button->images[static_cast<int>(VisualState::HoverFocus)].ImageId = pictures.Focus;
  button->UpdateVisuals();
}

}  // namespace

void ToggleExpandAllTrees(SetupNodeItem *, void *, UINT32, void *) {
  const bool expand = !gTreesExpanded;
  SetupNode *area = Find(Look::TreeArea);
  for (SetupNode *tree = area != nullptr ? area->FirstChild : nullptr; tree != nullptr; tree = tree->Next) {
    CView *view = NodeView(*tree);
    // Trees hidden behind the visible one are left as they are.
    if (view == nullptr || !view->IsVisible()) continue;
    ExpandTreeNodes(tree, expand);
    view->MarkDirty();
  }
  // Set before the pictures are chosen, because ShowTogglePictures reads it.
  gTreesExpanded = expand;
  // The button offers what it does next.
  SetLabel(Look::ToggleLabel, expand ? EngineString::PinlistCollapseAll : EngineString::PinlistExpandAll);
  ShowTogglePictures();
  if (SetupNode *buttons = Find(Look::TreeButtons); buttons != nullptr && NodeView(*buttons) != nullptr)
    NodeView(*buttons)->MarkDirty();
}

namespace {

// The page keys, sent to the tree node that holds the focus.
void TurnTreePage(KeyAction action) {
  SetupNode *area = Find(Look::TreeArea);
  SetupNode *focused = nullptr;
  ForEachNode(area, [&](SetupNode *node) {
    if (focused == nullptr && node->TypeCode == WidgetType::TreeNodeContainer && node->Widget != nullptr &&
        node->Widget->HasFocus())
      focused = node;
  });
  // Without a focused item the button moves the focus into the visible tree and turns no page; the
  // next press then has an item to send the key to.
  if (focused == nullptr) {
    for (SetupNode *tree = area != nullptr ? area->FirstChild : nullptr; tree != nullptr; tree = tree->Next) {
      CView *view = NodeView(*tree);
      if (view != nullptr && view->IsVisible()) Focus(FirstFocusable(tree));
    }
    return;
  }
  focused->Widget->OnKey(static_cast<UINT32>(action));
}

}  // namespace

void FormTreePageUp(SetupNodeItem *, void *, UINT32, void *) { TurnTreePage(KeyAction::PageUp); }
void FormTreePageDown(SetupNodeItem *, void *, UINT32, void *) { TurnTreePage(KeyAction::PageDown); }

// Counts rows, not records: a favourite whose control is gone is in gPinlistCount but not in here.
UINT32 PinlistPageFavouriteCount() {
  UINT32 count = 0;
  SetupNode *list = Find(Look::Favourites);
  for (SetupNode *node = list != nullptr ? list->FirstChild : nullptr; node != nullptr; node = node->Next) ++count;
  return count;
}

// May be called when there is no page. Widgets are released before their nodes are freed, and the
// null pointer makes later lookups through Find come back empty.
void ReleasePinlistPage() {
  if (gPinlistPage == nullptr) return;
  ReleaseNodeWidgets(gPinlistPage);
  FreeNodeTree(gPinlistPage);
  gPinlistPage = nullptr;
  gTreesExpanded = false;
}

// Has to run before the page can be reached through gBoardPages or the hot key; it builds nothing
// itself.
void RegisterPinlistPage() {
  gBoardPages.BuildPinlistPage = BuildPinlistPage;
  HotKeyRow(HotKeyAction::Favourites).Handler = &OpenPinlistHotKey;
}
