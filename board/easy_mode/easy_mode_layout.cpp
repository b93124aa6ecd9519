/*
 * Describes where everything on the easy mode's page sits and how it looks, as one constant table.
 * Small helpers each yield a rectangle or a set of properties; + joins them into reusable styles,
 * and a Group ties the result to a layout group number. EasyModeLayout hands the table out, and
 * the page builder uses it to build the nodes and again once the fan rows are in the tree.
 * Positions inside a card count from the card's own corner, so the same title and line helpers
 * serve cards in different columns.
 */
#include "board/easy_mode/easy_mode_layout.h"

#include "board/easy_mode/easy_mode_ids.h"
#include "board/easy_mode/lumo_fan_chart.h"
#include "ui/widgets/layout_helpers.h"

namespace {

using layout::Group;
using layout::Id;
using layout::Props;
using layout::Rect;
using layout::Set;
using namespace easy_extent;

// Horizontal sides for Id::TextAlign; kCentre is also the value given to Id::SecondAlign.
// kIconLeft and kColumnStrip below belong to other properties, although they share the numbers.
constexpr UINT32 kLeft = 0;
constexpr UINT32 kCentre = 1;
constexpr UINT32 kRight = 2;
constexpr UINT32 kIconLeft = 1;
constexpr UINT32 kColumnStrip = 0;
// The root's timer: ten ticks of the page's tenth-second clock.
constexpr UINT32 kSecondTicks = 10;

using style::Fill;
// Callers choose only the horizontal side; the second alignment is centred for every text that
// goes through here.
constexpr auto Align(UINT32 horizontal) { return Props(Set(Id::TextAlign, horizontal), Set(Id::SecondAlign, kCentre)); }
constexpr auto Text(UINT32 colour, INT32 size) { return Props(Set(Id::TextColor, colour), Set(Id::TextSize, size)); }
// A card's heading: accent text at row size.
constexpr auto Heading = Text(theme::Accent, theme::RowText) + Align(kLeft);
// Line, Secondary and ValueRight share one text size, so a label and the figure beside it match:
// VoltageLabel uses Secondary, VoltageValue uses ValueRight.
constexpr auto Line = Text(theme::Text, theme::HelpText) + Align(kLeft);
constexpr auto Secondary = Text(theme::SecondaryText, theme::HelpText) + Align(kLeft);
constexpr auto ValueRight = Text(theme::Text, theme::HelpText) + Align(kRight);
// Used by the buttons of both bars and by SwitchAll in the boot card, so a change here shows in
// all three places.
constexpr auto BarButton = style::Row + Align(kCentre) + Props(Set(Id::TextSize, theme::MonitorText)) +
                           Props(Set(Id::TextColor, theme::SecondaryText));
// The buttons with a tooltip or a pop-up hear the pointer come and go.
constexpr auto Hover = Props(Set(Id::HoverEvents, 1));
constexpr auto Button = style::Button + Align(kCentre);
// The two mode arrows differ only in the picture, hence the parameter. The icon of 24 sits in a
// box of 40 by 40.
constexpr auto IconButton(UINT16 image) {
  return style::Row + Align(kCentre) +
         Props(Set(Id::IconPosition, kIconLeft), Set(Id::IconSize, 24), Set(Id::IconIdFirst, image));
}
// One style for the boot entry kinds, which differ in the picture alone.
constexpr auto BootEntry(UINT16 image) {
  return style::Button + Align(kLeft) +
         Props(Set(Id::IconPosition, kIconLeft), Set(Id::IconSize, 20), Set(Id::IconIdFirst, image));
}

// A card is 320 wide and its inner width is 288, which leaves 16 on each side. The three numbers
// have to change together.
constexpr INT32 kPad = 16;
constexpr INT32 kTitleY = 12;
constexpr INT32 kTitleHeight = 24;
constexpr INT32 kLineHeight = 20;
// Lines are 20 high and 22 apart, so 2 stays free between them.
constexpr INT32 kLineStep = 22;
// The title ends at 12 + 24 = 36, which leaves 8 above the first line.
constexpr INT32 kFirstLineY = 44;
constexpr auto Title() { return Rect(kPad, kTitleY, kInner, kTitleHeight) + Heading; }
constexpr auto TextLine(INT32 index) { return Rect(kPad, kFirstLineY + index * kLineStep, kInner, kLineHeight) + Line; }

// The fans' card: rows of two fans, the CPU fan's curve under them.
constexpr INT32 kFanRowWidth = kInner / 2;
constexpr INT32 kFanRowHeight = 28;
constexpr INT32 kFanIconWidth = 20;
// A fan takes half the inner width, 144. Icon 20, label 60 and 4 to spare leave 60 for the value.
constexpr INT32 kFanLabelWidth = 60;
// Two fans share a line in the monitor's smaller text.
constexpr auto FanLabel = Text(theme::SecondaryText, theme::MonitorText) + Align(kLeft);
constexpr auto FanValue = Text(theme::Text, theme::MonitorText) + Align(kRight);
// Four lines of 28 give 112, room for eight fans.
constexpr INT32 kFanListHeight = 4 * kFanRowHeight;
// 44 + 112 + 8 = 164; the title and the chart under it move down when the list's height grows.
constexpr INT32 kCpuFanTitleY = kFirstLineY + kFanListHeight + 8;
// 164 + 20 + 4 = 188, and the box of 160 ends at 348 in a card 364 high. One more fan line of 28
// would push it past the card's edge.
constexpr INT32 kCpuFanChartY = kCpuFanTitleY + kLineHeight + 4;
constexpr INT32 kFanChartBoxWidth = 270;
constexpr INT32 kFanChartBoxHeight = 160;

// The readings under the temperature graph: the labels take the room the
// longest translation needs, the figures the rest.
constexpr INT32 kReadingLabelWidth = 200;
// 16 + 200 = 216, with a width of 288 - 200 = 88, so the figures end at 304, level with the other
// content of the card.
constexpr INT32 kReadingValueX = kPad + kReadingLabelWidth;
constexpr INT32 kReadingValueWidth = kInner - kReadingLabelWidth;

// The performance card: the mode's picture, under it a scale naming what
// the arrows trade (left thriftier, right faster), then the mode buttons.
constexpr INT32 kModePictureSide = 72;
constexpr INT32 kModePictureY = 80;
// 80 + 72 = 152, and the scale ends at 168, 4 above the mode buttons. Their 172 is written out in
// the table, so they do not follow when the picture moves.
constexpr INT32 kScaleY = kModePictureY + kModePictureSide;
constexpr INT32 kScaleHeight = 16;
// The ends hold the longer words; the middle one sits under the picture.
constexpr INT32 kScaleEndWidth = 112;
// The alignment is added in the table because the three words differ in it. The middle word gets
// 288 - 2 * 112 = 64, centred at 160 like the picture.
constexpr auto ScaleText = Text(theme::SecondaryText, theme::MonitorText);

// Columns are 320 wide with 16 between them: 16 + 320 + 16 = 352, then 352 + 320 + 16 = 688.
constexpr INT32 kColumn1 = 16;
constexpr INT32 kColumn2 = 352;
constexpr INT32 kColumn3 = 688;
// 12 below the top bar's 56. The last card of each column ends at 700, 12 above the bottom bar, so
// a card that grows takes its room from another in the same column.
constexpr INT32 kTop = 68;
constexpr INT32 kTopBarHeight = 56;
constexpr INT32 kBottomBarY = 712;

constexpr INT32 kBarButtonWidth = 150;
// 15 + 26 + 15 = 56 centres the buttons in the top bar.
constexpr INT32 kBarButtonY = 15;
constexpr INT32 kBarButtonHeight = 26;
// Slots count from 0 at the right. Slot 0 ends 24 before the screen's edge and each further one
// starts 150 + 8 = 158 to the left; the final + 8 removes the gap that slot 0 would otherwise have
// on its right.
constexpr INT32 BarX(INT32 fromRight) { return theme::ScreenWidth - 24 - (fromRight + 1) * (kBarButtonWidth + 8) + 8; }

// The fan row and boot entry groups have no row in the page's own table; they are for nodes added
// to the lists afterwards. A boot entry's group is BootEntry plus its kind, such as 47226 + 2 =
// 47228 for a disk. Kind 4 has no group here, and a kind of 10 would reach 47236, the bottom bar's
// number.
constexpr auto kLayout = layout::Layout(
    Group(EasyNode::Root, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page),
          Props(Set(Id::TimerInterval, kSecondTicks))),
    Group(EasyNode::TopBar, Rect(0, 0, theme::ScreenWidth, kTopBarHeight), Fill(theme::Bar)),
    Group(EasyNode::TopDivider, Rect(0, kTopBarHeight, theme::ScreenWidth, theme::DividerHeight), Fill(theme::Divider)),
    Group(EasyNode::Calendar, Rect(24, 6, 232, 44), style::Row),
    Group(EasyNode::Language, Rect(BarX(2), kBarButtonY, kBarButtonWidth, kBarButtonHeight), BarButton, Hover),
    Group(EasyNode::Wizard, Rect(BarX(1), kBarButtonY, kBarButtonWidth, kBarButtonHeight), BarButton, Hover),
    Group(EasyNode::FanPage, Rect(BarX(0), kBarButtonY, kBarButtonWidth, kBarButtonHeight), BarButton, Hover),

    // The first column: what the system is, how warm it runs, its memory.
    Group(EasyNode::Information, Rect(kColumn1, kTop, kCardWidth, 152), style::Card),
    Group(EasyNode::InformationTitle, Title()), Group(EasyNode::Firmware, TextLine(0)),
    Group(EasyNode::Processor, TextLine(1)), Group(EasyNode::Speed, TextLine(2)), Group(EasyNode::Memory, TextLine(3)),
    Group(EasyNode::Temperature, Rect(kColumn1, 232, kCardWidth, 236), style::Card),
    Group(EasyNode::TemperatureTitle, Rect(kPad, kTitleY, 180, kTitleHeight) + Heading),
    Group(EasyNode::TemperatureValue, Rect(200, 8, 104, 32) + Text(theme::Text, theme::TitleText) + Align(kRight)),
    Group(EasyNode::TemperatureGraph, Rect(kPad, 48, kInner, 112), Fill(theme::Field)),
    Group(EasyNode::VoltageLabel, Rect(kPad, 172, kReadingLabelWidth, kLineHeight) + Secondary),
    Group(EasyNode::VoltageValue, Rect(kReadingValueX, 172, kReadingValueWidth, kLineHeight) + ValueRight),
    Group(EasyNode::BoardTemperatureLabel, Rect(kPad, 200, kReadingLabelWidth, kLineHeight) + Secondary),
    Group(EasyNode::BoardTemperatureValue, Rect(kReadingValueX, 200, kReadingValueWidth, kLineHeight) + ValueRight),
    Group(EasyNode::Dram, Rect(kColumn1, 480, kCardWidth, 220), style::Card), Group(EasyNode::DramTitle, Title()),
    Group(static_cast<INT32>(EasyNode::DimmFirst), TextLine(0)),
    Group(static_cast<INT32>(EasyNode::DimmFirst) + 1, TextLine(1)),
    Group(static_cast<INT32>(EasyNode::DimmFirst) + 2, TextLine(2)),
    Group(static_cast<INT32>(EasyNode::DimmFirst) + 3, TextLine(3)),

    // The second column: drives and fans.
    Group(EasyNode::Sata, Rect(kColumn2, kTop, kCardWidth, 256), style::Card), Group(EasyNode::SataTitle, Title()),
    Group(static_cast<INT32>(EasyNode::PortFirst), TextLine(0)),
    Group(static_cast<INT32>(EasyNode::PortFirst) + 1, TextLine(1)),
    Group(static_cast<INT32>(EasyNode::PortFirst) + 2, TextLine(2)),
    Group(static_cast<INT32>(EasyNode::PortFirst) + 3, TextLine(3)),
    Group(static_cast<INT32>(EasyNode::PortFirst) + 4, TextLine(4)),
    Group(static_cast<INT32>(EasyNode::PortFirst) + 5, TextLine(5)),
    Group(static_cast<INT32>(EasyNode::PortFirst) + 6, TextLine(6)),
    Group(static_cast<INT32>(EasyNode::PortFirst) + 7, TextLine(7)),
    Group(static_cast<INT32>(EasyNode::PortFirst) + 8, TextLine(8)),
    Group(EasyNode::Fans, Rect(kColumn2, 336, kCardWidth, 364), style::Card), Group(EasyNode::FansTitle, Title()),
    // Two fans a line, then the CPU fan's curve below them.
    Group(EasyNode::FanList, Rect(kPad, kFirstLineY, kInner, kFanListHeight)),
    Group(EasyNode::FanRow, Rect(0, 0, kFanRowWidth, kFanRowHeight)),
    Group(EasyNode::FanIcon, Rect(0, 4, kFanIconWidth, 20)),
    Group(EasyNode::FanLabel, Rect(0, 0, kFanLabelWidth, kFanRowHeight) + FanLabel),
    Group(EasyNode::FanValue, Rect(0, 0, kFanRowWidth - kFanIconWidth - kFanLabelWidth - 4, kFanRowHeight) + FanValue),
    Group(EasyNode::CpuFanTitle, Rect(kPad, kCpuFanTitleY, kInner, kLineHeight) + Secondary),
    Group(EasyNode::CpuFanChart,
          Rect(kPad + (kInner - kFanChartBoxWidth) / 2, kCpuFanChartY, kFanChartBoxWidth, kFanChartBoxHeight),
          Fill(theme::Field),
          Props(Set(Id::CurveOffsetX, (kFanChartBoxWidth - kLumoFanChartWidth) / 2),
                Set(Id::CurveOffsetY, (kFanChartBoxHeight - kLumoFanChartHeight) / 2))),

    // The third column: the performance mode and the boot order.
    Group(EasyNode::Performance, Rect(kColumn3, kTop, kCardWidth, 228), style::Card),
    Group(EasyNode::PerformanceTitle, Rect(kPad, kTitleY, 240, kTitleHeight) + Heading),
    Group(EasyNode::ModeBadge, Rect(kCardWidth - kPad - 20, kTitleY + 2, 20, 20)),
    Group(EasyNode::PerformanceHelp, Rect(kPad, 40, kInner, 36) + Secondary),
    Group(EasyNode::ModePicture,
          Rect((kCardWidth - kModePictureSide) / 2, kModePictureY, kModePictureSide, kModePictureSide)),
    Group(EasyNode::ScaleEnergySaving, Rect(kPad, kScaleY, kScaleEndWidth, kScaleHeight) + ScaleText + Align(kLeft)),
    Group(EasyNode::ScaleQuiet,
          Rect(kPad + kScaleEndWidth, kScaleY, kInner - 2 * kScaleEndWidth, kScaleHeight) + ScaleText + Align(kCentre)),
    Group(EasyNode::ScalePerformance,
          Rect(kCardWidth - kPad - kScaleEndWidth, kScaleY, kScaleEndWidth, kScaleHeight) + ScaleText + Align(kRight)),
    Group(EasyNode::ModePrevious, Rect(kPad, 172, 40, 40), IconButton(easy_image::kPrevious)),
    Group(EasyNode::ModeName, Rect(64, 172, 192, 40), Button),
    Group(EasyNode::ModeNext, Rect(kCardWidth - kPad - 40, 172, 40, 40), IconButton(easy_image::kNext)),
    Group(EasyNode::Boot, Rect(kColumn3, kBootCardY, kCardWidth, kBootCardHeight), style::Card),
    Group(EasyNode::BootTitle, Rect(kPad, kTitleY, 180, kTitleHeight) + Heading),
    Group(EasyNode::SwitchAll, Rect(200, 10, 104, 28), BarButton),
    Group(EasyNode::BootHelp, Rect(kPad, 40, kInner, kLineHeight) + Secondary),
    Group(EasyNode::BootList, Rect(kPad, 72, kInner, kBootListHeight),
          Props(Set(Id::StripDirection, kColumnStrip), Set(Id::SpacingB, theme::Gap))),
    Group(static_cast<INT32>(EasyNode::BootEntry) + 1, Rect(0, 0, kInner, 40), BootEntry(easy_image::kFloppy)),
    Group(static_cast<INT32>(EasyNode::BootEntry) + 2, Rect(0, 0, kInner, 40), BootEntry(easy_image::kDisk)),
    Group(static_cast<INT32>(EasyNode::BootEntry) + 3, Rect(0, 0, kInner, 40), BootEntry(easy_image::kOptical)),
    Group(static_cast<INT32>(EasyNode::BootEntry) + 5, Rect(0, 0, kInner, 40), BootEntry(easy_image::kUsb)),

    Group(EasyNode::BottomBar, Rect(0, kBottomBarY, theme::ScreenWidth, theme::ScreenHeight - kBottomBarY),
          Fill(theme::Bar)),
    Group(EasyNode::Faq, Rect(24, kBarButtonY, kBarButtonWidth, kBarButtonHeight), BarButton, Hover),
    Group(EasyNode::BootMenu, Rect(BarX(3), kBarButtonY, kBarButtonWidth, kBarButtonHeight), BarButton),
    Group(EasyNode::Default, Rect(BarX(2), kBarButtonY, kBarButtonWidth, kBarButtonHeight), BarButton),
    Group(EasyNode::SaveExit, Rect(BarX(1), kBarButtonY, kBarButtonWidth, kBarButtonHeight), BarButton),
    Group(EasyNode::Advanced, Rect(BarX(0), kBarButtonY, kBarButtonWidth, kBarButtonHeight), BarButton));

}  // namespace

// The span refers to a constant with static storage, so it stays valid as long as the program is
// loaded and needs no copy.
std::span<const LayoutRow> EasyModeLayout() { return kLayout; }
