#include "board/front_page/front_pages_layout.h"

#include "ui/widgets/layout_helpers.h"

namespace {

using layout::Group;
using layout::Id;
using layout::Props;
using layout::Rect;
using layout::Set;

constexpr UINT32 kLeft = 0;
constexpr UINT32 kCentre = 1;
constexpr UINT32 kIconLeft = 1;
constexpr UINT32 kRowStrip = 1;
constexpr UINT32 kColumnStrip = 0;

using style::Fill;
constexpr auto Align(UINT32 horizontal) { return Props(Set(Id::TextAlign, horizontal), Set(Id::SecondAlign, kCentre)); }
constexpr auto Heading = style::Title + Align(kLeft);
constexpr auto Icon(UINT16 image, UINT32 position, UINT32 size) {
  return Props(Set(Id::IconPosition, position), Set(Id::IconSize, size), Set(Id::IconIdFirst, image));
}

// The shared images of the board's package.
constexpr UINT16 kBackArrow = 2576;
constexpr UINT16 kFloppyIcon = 2625;
constexpr UINT16 kDiskIcon = 2626;
constexpr UINT16 kOpticalIcon = 2627;
constexpr UINT16 kUsbIcon = 2628;

// Five buttons and four gaps fill the strip.
constexpr INT32 kButtonWidth = 148;
constexpr INT32 kButtonHeight = 120;
constexpr INT32 kButtonGap = 16;
constexpr INT32 kButtonCount = 5;
constexpr INT32 kStripWidth = kButtonCount * kButtonWidth + (kButtonCount - 1) * kButtonGap;
// The title and its prompt share the strip's left edge and width.
constexpr INT32 kStripLeft = (theme::ScreenWidth - kStripWidth) / 2;
// A long label takes two lines of the tall button.
constexpr UINT32 kLabelSizing = 406;
constexpr auto FrontButton() {
  return Rect(0, 0, kButtonWidth, kButtonHeight) + style::Button + Align(kCentre) +
         Props(layout::Property{kLabelSizing, 1});
}

constexpr auto kFrontLayout =
    layout::Layout(Group(FrontNode::Root, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
                   Group(FrontNode::Background, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
                   Group(FrontNode::Title, Rect(kStripLeft, 160, kStripWidth, 40), Heading),
                   Group(FrontNode::Prompt, Rect(kStripLeft, 204, kStripWidth, 24), style::Help),
                   Group(FrontNode::Strip, Rect(kStripLeft, 260, kStripWidth, kButtonHeight),
                         Props(Set(Id::StripDirection, kRowStrip), Set(Id::SpacingB, kButtonGap))),
                   Group(FrontNode::EnterSetup, FrontButton()), Group(FrontNode::Leave, FrontButton()),
                   Group(FrontNode::Shell, FrontButton()), Group(FrontNode::BootPriority, FrontButton()),
                   Group(FrontNode::BootPopup, FrontButton()));

constexpr INT32 kEntryWidth = 530;
constexpr INT32 kEntryHeight = 50;
constexpr auto Entry(UINT16 icon) {
  return Rect(0, 0, kEntryWidth, kEntryHeight) + style::Button + Align(kLeft) + Icon(icon, kIconLeft, 20);
}
constexpr auto BackButton() { return Rect(40, 80, 48, 48) + style::Row + Icon(kBackArrow, kIconLeft, 24); }

constexpr auto kPriorityLayout = layout::Layout(
    Group(PriorityNode::Root, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(PriorityNode::Background, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(PriorityNode::Back, BackButton()), Group(PriorityNode::Title, Rect(104, 88, 200, 32), Heading),
    Group(PriorityNode::Menu, Rect(40, 140, 260, 40)),
    Group(PriorityNode::MenuEntry, Rect(0, 0, 260, 40), style::Row, Props(Set(Id::TextColor, theme::Accent)),
          Align(kLeft)),
    Group(PriorityNode::List, Rect(340, 130, 580, 568),
          Props(Set(Id::StripDirection, kColumnStrip), Set(Id::SpacingB, 8))),
    Group(PriorityNode::DiskEntry, Entry(kDiskIcon)), Group(PriorityNode::UsbEntry, Entry(kUsbIcon)),
    Group(PriorityNode::OpticalEntry, Entry(kOpticalIcon)), Group(PriorityNode::FloppyEntry, Entry(kFloppyIcon)));

constexpr auto kPopupLayout =
    layout::Layout(Group(PopupNode::Root, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
                   Group(PopupNode::Background, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
                   Group(PopupNode::Back, BackButton()), Group(PopupNode::Title, Rect(104, 88, 400, 32), Heading),
                   Group(PopupNode::List, Rect(247, 140, kEntryWidth, 560)),
                   Group(PopupNode::Entry, Rect(0, 0, kEntryWidth, kEntryHeight), style::Button, Align(kLeft)));

}  // namespace

std::span<const LayoutRow> FrontPageLayout() { return kFrontLayout; }
std::span<const LayoutRow> BootPriorityLayout() { return kPriorityLayout; }
std::span<const LayoutRow> BootPopupLayout() { return kPopupLayout; }
