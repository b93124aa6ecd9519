/*
 * Computes at compile time where each node of the secure-erase page sits and how it looks. The
 * constants build on one another from top to bottom and from left to right, so changing a height
 * or width moves what follows it. The note and the capacity column take the space that remains.
 * Each group is keyed by an EraseLook value, through which the page's table rows find their place
 * and style.
 */
#include "board/secure_erase/secure_erase_layout.h"

#include "resources/theme/theme.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/widget_property.h"

namespace {

using layout::Group;
using layout::Props;
using layout::Rect;
using layout::Set;
using Prop = layout::Id;

constexpr UINT32 kCentred = 1;
// The image property of a picture, and the note's warning sign in the
// board's image package.
constexpr UINT32 kImageId = 372;
constexpr UINT32 kWarningSign = 2640;
using style::Fill;
// The button sets both alignments; cells, headings and rows set only the second one, so their text
// keeps its default alignment along the line.
constexpr auto kButton =
    style::Button + Props(Set(WidgetProperty::TextAlign, kCentred), Set(WidgetProperty::SecondAlign, kCentred));
// The cells lie over their row, whose hover and focus show through them.
constexpr auto kCell =
    Props(Set(Prop::TextColor, theme::Text), Set(Prop::TextSize, theme::RowText),
          Set(Prop::BackgroundColor, theme::Transparent), Set(WidgetProperty::SecondAlign, kCentred));
constexpr auto kHeading = Props(Set(Prop::TextColor, theme::SecondaryText), Set(Prop::TextSize, theme::HelpText),
                                Set(WidgetProperty::SecondAlign, kCentred));
// The selectable row starts from the shared row style; its group in kLayout then adds the card
// colour as background.
constexpr auto kRow = style::Row + Props(Set(WidgetProperty::SecondAlign, kCentred));
constexpr auto kNote = Props(Set(Prop::TextColor, theme::Warning), Set(Prop::TextSize, theme::HelpText),
                             Set(WidgetProperty::WrapMargin, 0));

constexpr INT32 kMargin = theme::CardPadding;
constexpr INT32 kBarHeight = 80;
constexpr INT32 kTableTop = kBarHeight + kMargin;
constexpr INT32 kTableWidth = theme::ScreenWidth - 2 * kMargin;
constexpr INT32 kHeadingHeight = 36;
constexpr INT32 kDriveRowHeight = 40;
// Eight rows of 40 make the list 320 high, while the drive list can hold 16 drives, which would
// need 640.
constexpr INT32 kListedRows = 8;
constexpr INT32 kListTop = kTableTop + kHeadingHeight + theme::Step;
constexpr INT32 kListHeight = kListedRows * kDriveRowHeight;
// The columns, from the row's left edge.
constexpr INT32 kCellInset = 16;
// Headings and drive cells use the same column positions and widths, so a change here keeps them
// lined up.
constexpr INT32 kPortX = kCellInset;
constexpr INT32 kPortWidth = 96;
// Each column starts one gap after the end of the one before: the port column ends at 16 + 96 =
// 112, so the name starts at 112 plus the gap.
constexpr INT32 kNameX = kPortX + kPortWidth + theme::Gap;
constexpr INT32 kNameWidth = 440;
constexpr INT32 kStatusX = kNameX + kNameWidth + theme::Gap;
constexpr INT32 kStatusWidth = 176;
constexpr INT32 kCapacityX = kStatusX + kStatusWidth + theme::Gap;
// The last column gets what the others leave, less the inset at the right edge. Widening another
// column narrows this one, and it must stay positive.
constexpr INT32 kCapacityWidth = kTableWidth - kCapacityX - kCellInset;
constexpr INT32 kNoteTop = kListTop + kListHeight + 2 * theme::Gap;
constexpr INT32 kIconSize = 24;
constexpr INT32 kNoteX = kMargin + kIconSize + theme::Gap;
constexpr INT32 kExitTop = theme::ScreenHeight - kMargin - theme::ButtonHeight;
// The note fills the space between the list and the Exit button, less a gap. More listed rows or a
// taller row shrink it, so check that it stays positive.
constexpr INT32 kNoteHeight = kExitTop - theme::Gap - kNoteTop;

// Places are relative to the parent node: the headings and cells start at y 0 within their own
// container. The drive groups appear once, because every drive's rows use the same keys.
constexpr auto kLayout = layout::Layout(
    Group(LookKey(EraseLook::Root), Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(LookKey(EraseLook::Backdrop), Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(LookKey(EraseLook::TitleBar), Rect(0, 0, theme::ScreenWidth, kBarHeight), Fill(theme::Bar)),
    Group(LookKey(EraseLook::Title), Rect(kMargin, 24, 640, 32), style::Title),
    Group(LookKey(EraseLook::Headings), Rect(kMargin, kTableTop, kTableWidth, kHeadingHeight), Fill(theme::Card)),
    Group(LookKey(EraseLook::PortHeading), Rect(kPortX, 0, kPortWidth, kHeadingHeight), kHeading),
    Group(LookKey(EraseLook::NameHeading), Rect(kNameX, 0, kNameWidth, kHeadingHeight), kHeading),
    Group(LookKey(EraseLook::StatusHeading), Rect(kStatusX, 0, kStatusWidth, kHeadingHeight), kHeading),
    Group(LookKey(EraseLook::CapacityHeading), Rect(kCapacityX, 0, kCapacityWidth, kHeadingHeight), kHeading),
    Group(LookKey(EraseLook::Drives), Rect(kMargin, kListTop, kTableWidth, kListHeight), Fill(theme::Card)),
    Group(LookKey(EraseLook::DriveRow), Rect(0, 0, kTableWidth, kDriveRowHeight)),
    Group(LookKey(EraseLook::DriveSelect), Rect(0, 0, kTableWidth, kDriveRowHeight), kRow,
          Props(Set(Prop::BackgroundColor, theme::Card))),
    Group(LookKey(EraseLook::DrivePort), Rect(kPortX, 0, kPortWidth, kDriveRowHeight), kCell),
    Group(LookKey(EraseLook::DriveName), Rect(kNameX, 0, kNameWidth, kDriveRowHeight), kCell),
    Group(LookKey(EraseLook::DriveStatus), Rect(kStatusX, 0, kStatusWidth, kDriveRowHeight), kCell),
    Group(LookKey(EraseLook::DriveCapacity), Rect(kCapacityX, 0, kCapacityWidth, kDriveRowHeight), kCell),
    Group(LookKey(EraseLook::NoteIcon), Rect(kMargin, kNoteTop, kIconSize, kIconSize),
          Props(layout::Property{kImageId, kWarningSign})),
    Group(LookKey(EraseLook::Note), Rect(kNoteX, kNoteTop, theme::ScreenWidth - kNoteX - kMargin, kNoteHeight), kNote),
    Group(LookKey(EraseLook::Exit),
          Rect(theme::ScreenWidth - kMargin - theme::ButtonWidth, kExitTop, theme::ButtonWidth, theme::ButtonHeight),
          kButton));

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const LayoutRow> SecureEraseLayout() { return kLayout; }
