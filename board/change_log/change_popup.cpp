/*
 * Builds, fills and releases a card with a title, a text, a list of changes and one or two
 * buttons, for pages that supply the texts and the list record. BuildChangePopup ties the record
 * to the list node, ListChangeLines points the record at the lines, and ReleaseChangePopup takes
 * the nodes down. The lines are borrowed from the caller's entries, so these must outlive the
 * pop-up or be listed again after a change.
 */
#include "board/change_log/change_popup.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/page_table.h"
#include "ui/widgets/widget_property.h"

namespace {

// Owns the text for an empty list, since the list record only points to it.
PoolPtr<CHAR16> gNoChanges;

using namespace change_popup;

// Nodes are told apart by their own id, layout groups by this shifted one.
constexpr INT32 Look(UINT32 ownId) { return static_cast<INT32>(ownId) + kLayoutOffset; }

constexpr INT32 kCardWidth = 680;
constexpr INT32 kCardHeight = 480;
constexpr INT32 kInnerWidth = kCardWidth - 2 * theme::CardPadding;
constexpr INT32 kTextTop = theme::CardPadding + theme::RowHeight;
constexpr INT32 kDividerTop = kTextTop + theme::RowHeight;
constexpr INT32 kListTop = kDividerTop + theme::DividerHeight + theme::Gap;
constexpr INT32 kButtonsTop = kCardHeight - theme::CardPadding - theme::ButtonHeight;
// The list takes what is left between the divider and the buttons, with one gap on either side.
constexpr INT32 kListHeight = kButtonsTop - theme::Gap - kListTop;
// The buttons are placed from the right edge, the second one outermost, so a lone button can take
// that place.
constexpr INT32 kSecondLeft = kCardWidth - theme::CardPadding - theme::ButtonWidth;
constexpr INT32 kFirstLeft = kSecondLeft - theme::Gap - theme::ButtonWidth;

// The lines of the list read as text on the card; the one the keys are
// on is marked as a focused row is.
constexpr layout::Property ListColour(WidgetProperty id, UINT32 colour) { return {static_cast<UINT32>(id), colour}; }
constexpr auto kListColours = layout::Props(ListColour(WidgetProperty::ListTextColor, theme::Text),
                                            ListColour(WidgetProperty::ListBackgroundColor, theme::Card),
                                            ListColour(WidgetProperty::ListFocusTextColor, theme::Accent),
                                            ListColour(WidgetProperty::ListFocusBackgroundColor, theme::FocusedRow),
                                            ListColour(WidgetProperty::ListHoverTextColor, theme::Text),
                                            ListColour(WidgetProperty::ListHoverBackgroundColor, theme::Field));

constexpr auto kLayout = layout::Layout(
    layout::Group(Look(kRoot), layout::Centred(kCardWidth, kCardHeight), style::Card),
    layout::Group(Look(kTitle),
                  layout::Rect(theme::CardPadding, theme::CardPadding - theme::Gap, kInnerWidth, theme::RowHeight),
                  style::Title),
    layout::Group(Look(kText), layout::Rect(theme::CardPadding, kTextTop, kInnerWidth, theme::RowHeight), style::Help),
    layout::Group(Look(kDivider), layout::Rect(theme::CardPadding, kDividerTop, kInnerWidth, theme::DividerHeight),
                  style::Separator),
    layout::Group(Look(kList), layout::Rect(theme::CardPadding, kListTop, kInnerWidth, kListHeight), style::Row,
                  kListColours),
    layout::Group(Look(kFirstButton), layout::Rect(kFirstLeft, kButtonsTop, theme::ButtonWidth, theme::ButtonHeight),
                  style::DialogButton),
    layout::Group(Look(kSecondButton), layout::Rect(kSecondLeft, kButtonsTop, theme::ButtonWidth, theme::ButtonHeight),
                  style::DialogButton));

UINT32 KindOf(const PageTableRow &row) {
  switch (row.OwnId) {
    case kRoot:
      return item_kind::kDialogRoot;
    case kList:
      return item_kind::kOptionListRows;
    case kDivider:
      return item_kind::kBoardStatic;
    // The title, the text and both buttons share this kind; their widget types tell them apart.
    default:
      return item_kind::kDialogLabel;
  }
}

}  // namespace

void ReturnToCurrentFormPage(SetupNodeItem *, void *, UINT32, void *) {
  // Hands back the focus item, so the page returns with the focus where it was.
  ShowPageNode(gCurrentFormPageNode, gFocusItem);
}

const CHAR16 *NoChangesText() {
  // Fetched anew on each call, which frees the text of the call before. The pointer returned is
  // valid until the next call or the next ReleaseChangePopup.
  gNoChanges.reset(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::NoChanges), nullptr));
  // The built-in text stands in when the string package yields none.
  return gNoChanges ? gNoChanges.get() : kNoChangesText;
}

void ListChangeLines(const ChangeEntries &entries, ChangeListLines *lines, BoardListRecord *list) {
  const UINT32 count = entries.Count();
  if (count == 0) {
    // An empty log still gives one line, so the list is never without a row.
    lines->Lines[0] = NoChangesText();
    list->Texts = lines->Lines;
    list->Count = 1;
    return;
  }
  // Lines has a fixed length, so entries beyond kMaxListedChanges are not shown; they stay in the
  // caller's list.
  const UINT32 listed = count < kMaxListedChanges ? count : kMaxListedChanges;
  // Only the pointers are copied. Clearing the entries leaves these lines invalid until the list
  // is filled again.
  for (UINT32 index = 0; index < listed; ++index) lines->Lines[index] = entries.At(index);
  list->Texts = lines->Lines;
  list->Count = listed;
}

SetupNode *BuildChangePopup(const ChangePopupTexts &texts, BoardListRecord *list) {
  // A second text of 0 means there is no second button; its handler is then not used either.
  const bool single = texts.SecondButton == 0;
  // A lone button takes the place of the second, on the right.
  const UINT32 firstButton = single ? kSecondButton : kFirstButton;
  // The second button has to stay last in the table, because the one-button form is made by
  // cutting off the final row.
  const PageTableRow rows[] = {
      {.Type = WidgetType::PopupPageContainer, .OwnId = kRoot, .LayoutIndex = Look(kRoot)},
      {.StringId = texts.Title,
       .Format = ValueFormat::Text,
       .Type = WidgetType::StaticText,
       .ParentId = kRoot,
       .OwnId = kTitle,
       .LayoutIndex = Look(kTitle)},
      {.StringId = texts.Text,
       .Format = ValueFormat::Text,
       .Type = WidgetType::StaticText,
       .ParentId = kRoot,
       .OwnId = kText,
       .LayoutIndex = Look(kText)},
      {.Type = WidgetType::Divider, .ParentId = kRoot, .OwnId = kDivider, .LayoutIndex = Look(kDivider)},
      {.Format = ValueFormat::Text,
       .Type = WidgetType::OptionList,
       .ParentId = kRoot,
       .OwnId = kList,
       .LayoutIndex = Look(kList)},
      {.Handler = texts.FirstHandler,
       .StringId = texts.FirstButton,
       .Format = ValueFormat::Text,
       .Type = WidgetType::TextButton,
       .ParentId = kRoot,
       .OwnId = firstButton,
       .LayoutIndex = Look(firstButton)},
      {.Handler = texts.SecondHandler,
       .StringId = texts.SecondButton,
       .Format = ValueFormat::Text,
       .Type = WidgetType::TextButton,
       .ParentId = kRoot,
       .OwnId = kSecondButton,
       .LayoutIndex = Look(kSecondButton)},
  };
  // All seven rows with two buttons, six with one. The cut also avoids two rows with the id
  // kSecondButton, which the lone button has taken.
  const UINTN count = single ? std::size(rows) - 1 : std::size(rows);
  SetupNode *root = nullptr;
  if (BuildPageTable(std::span<const PageTableRow>(rows, count), &KindOf, kLayout, std::span<SetupNode *>(&root, 1)) !=
      1) {
    return nullptr;
  }
  root->HasCallback = true;
  ForEachNode(root, [list](SetupNode *node) {
    // SubId is compared with the row's own id, without the layout offset.
    if (node->SubId != kList) return;
    // The node keeps this pointer, so the record must live as long as the pop-up.
    node->Item->Data = list;
    node->PayloadKind = NodePayloadKind::OptionList;
    node->HasCallback = true;
  });
  return root;
}

void ReleaseChangePopup(SetupNode **root) {
  if (*root == nullptr) return;
  // A new pop-up may come at the same address; it is shown as a new page.
  if (gLastShownPageNode == *root) {
    // Forgotten together with its item, so neither is compared with or used after the nodes are
    // freed.
    gLastShownPageNode = nullptr;
    gLastShownPageItem = nullptr;
  }
  // Widgets first, while the nodes that lead to them still exist.
  ReleaseNodeWidgets(*root);
  FreeNodeTree(*root);
  *root = nullptr;
  // The list's "no changes" line went with its widgets.
  gNoChanges.reset();
}

SetupNodeItem *ChangePopupFirstButton(SetupNode *root) {
  SetupNodeItem *found = nullptr;
  ForEachNode(root, [&found](SetupNode *node) {
    // Takes the first text button in the order of the walk and ignores later ones. It goes by
    // widget type and not by id, since a lone button carries the id of the second.
    if (found == nullptr && node->TypeCode == WidgetType::TextButton) found = node->Item;
  });
  return found;
}
