// The fan page's and chassis pop-up's layouts, in the theme's colours and
// sizes: the fan list on the left, the curve, and the mode and button bars
// under it.
#include "board/fan_control/fan_chart_units.h"
#include "board/fan_control/fan_page_rows.h"
#include "resources/theme/theme.h"
#include "ui/widgets/layout_helpers.h"

namespace {

using layout::Group;
using layout::Id;
using layout::Layout;
using layout::Props;
using layout::Rect;
using layout::Set;
namespace node = fan_node;

constexpr UINT32 kCentred = 1;
constexpr UINT32 kPwmDcLabels = 2;

using style::Fill;
// Centres a label on both axes. It is not layout::Centred, which takes a width and height and
// places a whole box; the pop-up's root therefore calls that one with its namespace.
constexpr auto Centred() { return Props(Set(Id::TextAlign, kCentred), Set(Id::SecondAlign, kCentred)); }
constexpr auto kButton = style::Button + Centred();
// Sets SecondAlign alone, so the text alignment stays whatever style::Row makes it.
constexpr auto kRowButton = style::Row + Props(Set(Id::SecondAlign, kCentred));

constexpr INT32 kMargin = theme::CardPadding;
constexpr INT32 kHeaderHeight = 96;
// The fan panel and the PWM/DC strip both start here, at 96 + 16 = 112, which keeps the two
// columns level. The help text ends at 46 + 44 = 90, inside the header's 96; a taller one needs a
// larger kHeaderHeight, and that pushes both columns down.
constexpr INT32 kBodyTop = kHeaderHeight + 16;
constexpr INT32 kPanelWidth = 200;
// Derived from the screen and not from the blocks in the right column, so the panel ends one
// margin above the bottom edge however those blocks change.
constexpr INT32 kPanelHeight = theme::ScreenHeight - kBodyTop - kMargin;
// 200 - 32 = 168. The 16 taken off each side is the same 16 that the panel's children use as their
// x, so the two have to change together.
constexpr INT32 kPanelInner = kPanelWidth - 2 * 16;
constexpr INT32 kRightX = kMargin + kPanelWidth + kMargin;
// The width left after three margins: at the left edge, between the columns and at the right edge.
constexpr INT32 kRightWidth = theme::ScreenWidth - kRightX - kMargin;
constexpr INT32 kSwitchHeight = 40;
constexpr INT32 kChartsTop = kBodyTop + kSwitchHeight + theme::Gap;
// The chart box stands 35 below the card's top and is kFanChartHeight + 10 high, which leaves 80 -
// 10 - 35 = 35 under it. Changing the handle size or the 35 without this sum puts the chart off
// centre.
constexpr INT32 kChartsHeight = kFanChartHeight + 2 * 40;
// Each top in the right column is the top of the block above plus its height and a gap, so a
// change to one height carries down to the mode and button bars.
constexpr INT32 kControlsTop = kChartsTop + kChartsHeight + 16;
constexpr INT32 kModeBarHeight = 56;
// One step serves both bars: the mode buttons stand at 16 plus whole steps, and Undo, Apply All
// and Apply at 0, 1 and 2 steps.
constexpr INT32 kModeStep = theme::ButtonWidth + theme::Gap;
// Equals ModeX(5), the first free place after the five mode buttons. It follows kFanModes, but a
// sixth button would still need its own row in kPageLayout.
constexpr INT32 kFanOffX = 16 + static_cast<INT32>(kFanModes) * kModeStep;

// The chart's box holds the design area with room for half a handle on
// each side; the curve runs through the handles' middles.
constexpr INT32 kHandleSize = 10;
// A handle's corner lies half a handle before its middle. With a size of 10, a point at design x =
// 0 has its middle at 5 and its edge at 0; a point at kFanChartWidth has its far edge at
// kFanChartWidth + 10, exactly the box's edge.
constexpr INT32 kChartBoxWidth = kFanChartWidth + kHandleSize;
constexpr INT32 kChartBoxHeight = kFanChartHeight + kHandleSize;
constexpr UINT32 kCurveOffsetX = 364;
constexpr UINT32 kCurveOffsetY = 365;
// Shifts the curve by 10 / 2 = 5 on both axes, the same half handle the box was widened by on each
// side. Without it the line would miss the middles of the handles.
constexpr auto kChart = Fill(theme::Bar) + Props(layout::Property{kCurveOffsetX, kHandleSize / 2},
                                                 layout::Property{kCurveOffsetY, kHandleSize / 2});
constexpr auto kHandle = Fill(theme::Accent);

// The index is the place in the bar, not the mode number. Manual is mode 3, yet its key 43029 is
// kFirstModeButton + 4, so it stands at ModeX(4), after Full Speed; kModeButtonOf does that
// translation.
constexpr INT32 ModeX(INT32 index) { return 16 + index * kModeStep; }

// Rectangles are relative to the node that contains them, which is why so many start at 0, 0. The
// fan buttons and curve handles share one corner, so this table gives only their sizes and not
// their final places. Five fan buttons of 36 take 180 of the list's 200, leaving 20 for the four
// gaps between them. Each chart owns eight keys: the chart, five handles and two spare, so
// HandleKey(1, 0) is 0xE000 + 8 + 1 = 0xE009. A sixth fan needs its button, chart and handle rows
// written out here.
constexpr auto kPageLayout = Layout(
    Group(node::kRoot, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(node::kBackground, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(node::kHeaderA, Rect(0, 0, theme::ScreenWidth, kHeaderHeight), Fill(theme::Bar)),
    Group(node::kHeaderB, Rect(0, 0, theme::ScreenWidth, kHeaderHeight), Fill(theme::Card)),
    Group(node::kTitle, Rect(kMargin, 12, 600, 30), style::Title),
    Group(node::kHelp, Rect(kMargin, 46, theme::ScreenWidth - 2 * kMargin, 44), style::Help),

    Group(node::kFanPanel, Rect(kMargin, kBodyTop, kPanelWidth, kPanelHeight), Fill(theme::Card)),
    Group(node::kOptimizeAll, Rect(16, 16, kPanelInner, theme::ButtonHeight), kButton),
    Group(node::kFanDivider, Rect(16, 60, kPanelInner, theme::DividerHeight), style::Separator),
    Group(node::kFanList, Rect(16, 72, kPanelInner, 5 * 40), Props(Set(Id::SpacingA, theme::Step))),
    Group(node::kFirstFanButton + 0, Rect(0, 0, kPanelInner, 36), kRowButton),
    Group(node::kFirstFanButton + 1, Rect(0, 0, kPanelInner, 36), kRowButton),
    Group(node::kFirstFanButton + 2, Rect(0, 0, kPanelInner, 36), kRowButton),
    Group(node::kFirstFanButton + 3, Rect(0, 0, kPanelInner, 36), kRowButton),
    Group(node::kFirstFanButton + 4, Rect(0, 0, kPanelInner, 36), kRowButton),

    Group(node::kSwitchPanel, Rect(kRightX, kBodyTop, kRightWidth, kSwitchHeight)),
    Group(node::kSwitch, Rect(0, 4, 128, 32), style::Switch, Props(Set(Id::SwitchLabelMode, kPwmDcLabels))),

    Group(node::kCharts, Rect(kRightX, kChartsTop, kRightWidth, kChartsHeight), Fill(theme::Card)),
    Group(node::ChartKey(0), Rect(35, 35, kChartBoxWidth, kChartBoxHeight), kChart),
    Group(node::HandleKey(0, 0), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(0, 1), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(0, 2), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(0, 3), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(0, 4), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::ChartKey(1), Rect(35, 35, kChartBoxWidth, kChartBoxHeight), kChart),
    Group(node::HandleKey(1, 0), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(1, 1), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(1, 2), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(1, 3), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(1, 4), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::ChartKey(2), Rect(35, 35, kChartBoxWidth, kChartBoxHeight), kChart),
    Group(node::HandleKey(2, 0), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(2, 1), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(2, 2), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(2, 3), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(2, 4), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::ChartKey(3), Rect(35, 35, kChartBoxWidth, kChartBoxHeight), kChart),
    Group(node::HandleKey(3, 0), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(3, 1), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(3, 2), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(3, 3), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(3, 4), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::ChartKey(4), Rect(35, 35, kChartBoxWidth, kChartBoxHeight), kChart),
    Group(node::HandleKey(4, 0), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(4, 1), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(4, 2), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(4, 3), Rect(0, 0, kHandleSize, kHandleSize), kHandle),
    Group(node::HandleKey(4, 4), Rect(0, 0, kHandleSize, kHandleSize), kHandle),

    Group(node::kControls, Rect(kRightX, kControlsTop, kRightWidth, kModeBarHeight + 16 + theme::ButtonHeight)),
    Group(node::kModeBar, Rect(0, 0, kRightWidth, kModeBarHeight), Fill(theme::Card)),
    Group(node::kModeBarPicture, Rect(0, 0, kRightWidth, theme::DividerHeight), Fill(theme::Divider)),
    Group(node::kFirstModeButton + 0, Rect(ModeX(0), 12, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kFirstModeButton + 1, Rect(ModeX(1), 12, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kFirstModeButton + 2, Rect(ModeX(2), 12, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kFirstModeButton + 3, Rect(ModeX(3), 12, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kFirstModeButton + 4, Rect(ModeX(4), 12, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kFanOffCheck, Rect(kFanOffX, 14, 56, 28)),
    Group(node::kFanOffText, Rect(kFanOffX + 60, 12, kRightWidth - kFanOffX - 60, theme::ButtonHeight), style::Help,
          Props(Set(Id::SecondAlign, kCentred))),
    Group(node::kButtonBar, Rect(0, kModeBarHeight + 16, kRightWidth, theme::ButtonHeight)),
    Group(node::kUndo, Rect(0, 0, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kApplyAll, Rect(kModeStep, 0, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kApply, Rect(2 * kModeStep, 0, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kExit, Rect(kRightWidth - theme::ButtonWidth, 0, theme::ButtonWidth, theme::ButtonHeight), kButton));

constexpr INT32 kPopupWidth = 360;
constexpr INT32 kPopupHeight = 320;
constexpr INT32 kPopupInner = kPopupWidth - 2 * kMargin;
constexpr INT32 kRowsTop = 76;
// Rows are 32 high, so 8 stays free between them: they start at 76, 116 and 156, and the apply-all
// row at 196 ends at 228. A fourth chassis row would have to move that last row down and still
// clear the buttons at the bottom of the 320.
constexpr INT32 kRowStep = 40;

// Each chassis row takes three keys in turn, row, check and text, so row 2 starts at
// kFirstChassisRow + 6. Inside a row the check is 56 wide and the text starts at 68, which leaves
// a gap of 12; the check's 2 + 28 + 2 fills the row's 32. OK and Cancel are measured from the
// right edge, so they stay there if the pop-up grows wider.
constexpr auto kPopupLayout = Layout(
    Group(node::kPopupRoot, layout::Centred(kPopupWidth, kPopupHeight), style::Card),
    Group(node::kPopupTitle, Rect(kMargin, kMargin, kPopupInner, 28), style::Title),
    Group(node::kPopupDivider, Rect(kMargin, 60, kPopupInner, theme::DividerHeight), style::Separator),
    Group(node::kFirstChassisRow + 0, Rect(kMargin, kRowsTop, kPopupInner, 32)),
    Group(node::kFirstChassisRow + 1, Rect(0, 2, 56, 28)),
    Group(node::kFirstChassisRow + 2, Rect(68, 0, kPopupInner - 68, 32), style::Row),
    Group(node::kFirstChassisRow + 3, Rect(kMargin, kRowsTop + kRowStep, kPopupInner, 32)),
    Group(node::kFirstChassisRow + 4, Rect(0, 2, 56, 28)),
    Group(node::kFirstChassisRow + 5, Rect(68, 0, kPopupInner - 68, 32), style::Row),
    Group(node::kFirstChassisRow + 6, Rect(kMargin, kRowsTop + 2 * kRowStep, kPopupInner, 32)),
    Group(node::kFirstChassisRow + 7, Rect(0, 2, 56, 28)),
    Group(node::kFirstChassisRow + 8, Rect(68, 0, kPopupInner - 68, 32), style::Row),
    Group(node::kApplyAllRow, Rect(kMargin, kRowsTop + 3 * kRowStep, kPopupInner, 32)),
    Group(node::kApplyAllCheck, Rect(0, 2, 56, 28)),
    Group(node::kApplyAllText, Rect(68, 0, kPopupInner - 68, 32), style::Row),
    Group(node::kPopupButtons,
          Rect(kMargin, kPopupHeight - kMargin - theme::ButtonHeight, kPopupInner, theme::ButtonHeight)),
    Group(node::kPopupOk,
          Rect(kPopupInner - 2 * theme::ButtonWidth - theme::Gap, 0, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kPopupCancel, Rect(kPopupInner - theme::ButtonWidth, 0, theme::ButtonWidth, theme::ButtonHeight),
          kButton));

}  // namespace

// The table is a constant with static storage, so the span stays valid for the whole run and the
// caller has nothing to free.
std::span<const LayoutRow> FanPageLayout() { return kPageLayout; }
std::span<const LayoutRow> ChassisPopupLayout() { return kPopupLayout; }
