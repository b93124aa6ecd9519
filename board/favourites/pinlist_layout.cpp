/*
 * Builds the favourites page's look as one compile-time table: a row per layout group with its
 * rectangle and properties. The column constants are chained from left to right, so a changed
 * width moves what stands to its right, and the favourites column takes what remains of the
 * screen. Apply matches the table to a node and its subtree, which serves both the whole page and
 * nodes added later.
 */
#include "board/favourites/pinlist_layout.h"

#include "resources/theme/theme.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/widget_property.h"

namespace pinlist_layout {

namespace {

using layout::Group;
using layout::Props;
using layout::Rect;
using layout::Set;
using Prop = layout::Id;

constexpr INT32 At(Look look) { return static_cast<INT32>(look); }

// Three pictures cover four states: hover together with focus shows the focus picture.
constexpr auto Pictures(ButtonPictures pictures) {
  // The states' pictures in the board's image package.
  return Props(Set(Prop::NormalImageId, pictures.Normal), Set(Prop::HoverImageId, pictures.Hover),
               Set(Prop::FocusImageId, pictures.Focus), Set(Prop::HoverFocusImageId, pictures.Focus));
}

constexpr UINT32 kCentred = 1;
constexpr UINT32 kLeft = 0;

constexpr auto kPanel = Props(Set(Prop::BackgroundColor, theme::Card));
constexpr auto kListColours = Props(Set(Prop::BackgroundColor, theme::Card));
constexpr auto kButton =
    style::Button + Props(Set(WidgetProperty::TextAlign, kCentred), Set(WidgetProperty::SecondAlign, kCentred));
constexpr auto kRowText =
    style::Row + Props(Set(WidgetProperty::TextAlign, kLeft), Set(WidgetProperty::SecondAlign, kCentred));

// Three columns: the forms, the tree of the chosen form, the favourites.
constexpr INT32 kTop = 72;
constexpr INT32 kColumnHeight = 520;
constexpr INT32 kTabsX = 24;
constexpr INT32 kTabsWidth = 160;
// With a gap of 8, for example, the tree starts at 24 + 160 + 16 = 200 and the favourites at 200 +
// 400 + 16 = 616.
constexpr INT32 kTreeX = kTabsX + kTabsWidth + theme::Gap * 2;
constexpr INT32 kTreeWidth = 400;
constexpr INT32 kFavouritesX = kTreeX + kTreeWidth + theme::Gap * 2;
// The last 24 repeats the left margin on the right. On a 1024 wide screen with a gap of 8 the
// column is 1024 - 616 - 24 = 384 wide.
constexpr INT32 kFavouritesWidth = theme::ScreenWidth - kFavouritesX - 24;
constexpr INT32 kInset = theme::Gap;
constexpr INT32 kButtonsY = kTop + kColumnHeight + theme::Gap * 2;
// Square, as the pictures that fill them.
constexpr INT32 kSmallButton = theme::ButtonHeight;
// Below the first row of buttons, beside the second: kHelpWidth ends where the tree column ends,
// so the text does not run into the favourites' lower buttons.
constexpr INT32 kHelpY = kButtonsY + theme::ButtonHeight + theme::Gap * 2;
// The help stays left of the favourites' buttons.
constexpr INT32 kHelpWidth = kFavouritesX - theme::Gap * 2 - kTabsX;
// Recover on a row of its own: its text is long in German and Russian.
constexpr INT32 kHalfButtonWidth = (kFavouritesWidth - theme::Gap) / 2;
// Offset inside the button box, whose height is this plus one more button. The two half buttons
// and the gap between them fill the box's width, less a pixel when the width does not divide
// evenly.
constexpr INT32 kSecondButtonRow = theme::ButtonHeight + theme::Gap;

// Rectangles of nested nodes count from their parent: the tabs start at kInset inside their box,
// the buttons at 0 inside theirs. Groups with an empty rectangle give their nodes no area.
// LinkItem and LeafItem differ just in TreeExpandable, so the choice between them decides whether
// a tree row can open.
constexpr auto kLayout = layout::Layout(
    Group(At(Look::Root), Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight),
          Props(Set(Prop::BackgroundColor, theme::Page))),
    Group(At(Look::Backdrop), Rect(0, 0, 0, 0)), Group(At(Look::TreePanel), Rect(0, 0, 0, 0)),
    Group(At(Look::FavouritesPanel), Rect(0, 0, 0, 0)),
    Group(At(Look::TreeHeading), Rect(kTabsX, 24, kTabsWidth + kTreeWidth, 36), style::Title),
    Group(At(Look::FavouritesHeading), Rect(kFavouritesX, 24, kFavouritesWidth, 36), style::Title),
    Group(At(Look::TabBox), Rect(kTabsX, kTop, kTabsWidth, kColumnHeight), kPanel),
    Group(At(Look::Tabs), Rect(kInset, kInset, kTabsWidth - 2 * kInset, kColumnHeight - 2 * kInset), kListColours),
    Group(At(Look::FormTab), Rect(0, 0, kTabsWidth - 2 * kInset, theme::RowHeight), kRowText),
    Group(At(Look::TreeArea), Rect(kTreeX, kTop, kTreeWidth, kColumnHeight), kPanel),
    Group(At(Look::FormTree), Rect(0, kInset, kTreeWidth, kColumnHeight - 2 * kInset), kListColours),
    Group(At(Look::LinkItem), Rect(0, 0, kTreeWidth - 2 * kInset, theme::RowHeight), kRowText,
          Props(Set(WidgetProperty::TreeExpandable, 1))),
    Group(At(Look::LeafItem), Rect(0, 0, kTreeWidth - 2 * kInset, theme::RowHeight), kRowText,
          Props(Set(WidgetProperty::TreeExpandable, 0))),
    Group(At(Look::FavouritesBox), Rect(kFavouritesX, kTop, kFavouritesWidth, kColumnHeight), kPanel),
    Group(At(Look::Favourites), Rect(kInset, kInset, kFavouritesWidth - 2 * kInset, kColumnHeight - 2 * kInset),
          kListColours),
    Group(At(Look::Favourite), Rect(0, 0, kFavouritesWidth - 2 * kInset, theme::RowHeight), kRowText),
    Group(At(Look::TreeButtons), Rect(kTreeX, kButtonsY, kTreeWidth, theme::ButtonHeight)),
    Group(At(Look::PageUp), Rect(0, 0, kSmallButton, theme::ButtonHeight), kButton, Pictures(kPageUpPictures)),
    Group(At(Look::PageDown), Rect(kSmallButton + theme::Gap, 0, kSmallButton, theme::ButtonHeight), kButton,
          Pictures(kPageDownPictures)),
    Group(At(Look::Toggle), Rect(2 * (kSmallButton + theme::Gap), 0, kSmallButton, theme::ButtonHeight), kButton,
          Pictures(kExpandPictures)),
    Group(At(Look::ToggleLabel),
          Rect(3 * (kSmallButton + theme::Gap), 0, kTreeWidth - 3 * (kSmallButton + theme::Gap), theme::ButtonHeight),
          style::Help, Props(Set(WidgetProperty::SecondAlign, kCentred))),
    Group(At(Look::Frame), Rect(0, 0, 0, 0)),
    Group(At(Look::BottomButtons),
          Rect(kFavouritesX, kButtonsY, kFavouritesWidth, kSecondButtonRow + theme::ButtonHeight)),
    Group(At(Look::Recover), Rect(0, 0, kFavouritesWidth, theme::ButtonHeight), kButton),
    Group(At(Look::DeleteAll), Rect(0, kSecondButtonRow, kHalfButtonWidth, theme::ButtonHeight), kButton),
    Group(At(Look::Exit), Rect(kHalfButtonWidth + theme::Gap, kSecondButtonRow, kHalfButtonWidth, theme::ButtonHeight),
          kButton),
    Group(At(Look::Decoration), Rect(0, 0, 0, 0)),
    Group(At(Look::Help), Rect(kTabsX, kHelpY, kHelpWidth, theme::ScreenHeight - kHelpY - 16), style::Help));

}  // namespace

std::span<const LayoutRow> PageLayout() { return kLayout; }

// Nodes are matched by group id, so a node made at run time must carry its Look value before it
// comes here.
void Apply(SetupNode *node) {
  if (node != nullptr) ApplyLayoutTable(node, kLayout);
}

}  // namespace pinlist_layout
