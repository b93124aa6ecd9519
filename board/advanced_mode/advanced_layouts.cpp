// The advanced mode's layout tables, in the theme's colours and sizes.
#include "board/advanced_mode/advanced_layouts.h"

#include "board/advanced_mode/advanced_ids.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/widgets/layout_helpers.h"

namespace {

using layout::Group;
using layout::Id;
using layout::Layout;
using layout::Props;
using layout::Rect;
using layout::Set;
using namespace frame_extent;
namespace node = advanced_node;

// Properties the common style names leave out.

enum class TextAlign : UINT32 { Left = 0, Centre = 1, Right = 2 };
constexpr UINT32 Align(TextAlign align) { return static_cast<UINT32>(align); }

using style::Fill;
constexpr auto Picture(UINT16 image) { return Props(Set(Id::NormalImageId, image)); }
constexpr auto Centred() {
  return Props(Set(Id::TextAlign, Align(TextAlign::Centre)), Set(Id::SecondAlign, Align(TextAlign::Centre)));
}
constexpr auto Small(UINT32 colour) { return Props(Set(Id::TextColor, colour), Set(Id::TextSize, theme::MonitorText)); }
// A bar button: secondary text that lights up like a row on hover and focus.
constexpr auto BarButton = style::Row + Centred() + Props(Set(Id::TextSize, theme::MonitorText)) +
                           Props(Set(Id::TextColor, theme::SecondaryText));
// A tab: the current one keeps the accent text on a faint focused-row
// fill while the focus is elsewhere on the page.
constexpr auto Tab = style::Row + Centred() + Props(Set(Id::SelectedTextColor, theme::Accent));

// Six whole tabs show at once; the row scrolls to the others, and shows
// no sliver of the next.
constexpr INT32 kVisibleTabs = 6;
constexpr INT32 kTopMenuWidth = kVisibleTabs * (kTabWidth + theme::Step) - theme::Step;

constexpr auto kFrameLayout = Layout(
    Group(node::kFrame, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(node::kBackground, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(node::kTopBarBackground, Rect(0, 0, theme::ScreenWidth, kTopBarHeight), Fill(theme::Bar)),
    Group(node::kBottomBarBackground,
          Rect(0, kBottomBarY - 12, theme::ScreenWidth, theme::ScreenHeight - kBottomBarY + 12), Fill(theme::Bar)),
    Group(node::kPanelBackground,
          Rect(kMonitorX - 8, kTopBarHeight, kMonitorWidth + 8, kBottomBarY - 12 - kTopBarHeight), Fill(theme::Bar)),
    Group(node::kAccentLine, Rect(0, kTopBarHeight, theme::ScreenWidth, theme::DividerHeight), Fill(theme::Divider)),
    Group(node::kVersion, Rect(24, kBottomBarY, 480, 29), Small(theme::Greyed),
          Props(Set(Id::SecondAlign, Align(TextAlign::Centre)))),

    Group(node::kTopBar, Rect(0, 0, theme::ScreenWidth, kTopBarHeight)), Group(node::kClockArea, Rect(24, 14, 232, 44)),
    Group(node::kCalendar, Rect(0, 0, 232, 44), style::Row),
    Group(node::kSeparatorLeft, Rect(272, 20, 1, 32), Fill(theme::Divider)),
    Group(node::kSeparatorRight, Rect(1000, 20, 1, 32), Fill(theme::Divider)),
    Group(node::kTopButtons, Rect(296, 23, 696, 26), Props(Set(Id::SpacingA, theme::Gap))),
    // The buttons with a tooltip hear the pointer come and go.
    Group(node::kLanguageButton, Rect(0, 0, 96, 26), BarButton, Props(Set(Id::HoverEvents, 1))),
    Group(node::kPinlistButton, Rect(0, 0, 112, 26), BarButton, Props(Set(Id::HoverEvents, 1))),
    Group(node::kFanButton, Rect(0, 0, 144, 26), BarButton, Props(Set(Id::HoverEvents, 1))),
    Group(node::kWizardButton, Rect(0, 0, 192, 26), BarButton, Props(Set(Id::HoverEvents, 1))),
    Group(node::kHotKeysButton, Rect(0, 0, 112, 26), BarButton, Props(Set(Id::HoverEvents, 1))),

    Group(node::kSetupPages, Rect(0, kSetupPagesY, theme::ScreenWidth, kSetupPagesHeight)),
    // Moving along the tabs opens each one's page; the row marks the tab
    // last focused as the current one.
    Group(node::kTopMenu, Rect(kTopMenuX, 0, kTopMenuWidth, kTabHeight),
          Props(Set(Id::SpacingB, theme::Step), Set(Id::ListNavigation, 1), Set(Id::TracksSelection, 1))),
    Group(node::kTopMenuEntry, Rect(0, 0, kTabWidth, kTabHeight), Tab),
    // A page sliding in or out stays inside the stack's box.
    Group(node::kFormPageStack, Rect(0, kStackY, kStackWidth, kStackHeight), Props(Set(Id::ClipChildren, 1))),
    Group(node::kHelpIcon, Rect(24, 514, 20, 20), Picture(advanced_image::kHelp)),
    Group(node::kHelpText, Rect(50, 514, 777, 80), style::Help),

    Group(node::kMonitorPanel, Rect(kMonitorX, kMonitorY, kMonitorWidth, kMonitorHeight),
          Props(Set(Id::TimerInterval, 2))),
    Group(node::kMonitorList, Rect(8, 0, kMonitorWideCell + 4, kMonitorHeight)),
    Group(node::kMonitorHeader, Rect(0, 0, kMonitorWideCell, 36), Props(Set(Id::MarginRight, theme::Gap))),
    Group(node::kMonitorIcon, Rect(0, 6, 24, 24), Picture(advanced_image::kMonitor)),
    Group(node::kMonitorTitle, Rect(32, 0, kMonitorWideCell - 32, 36), style::Title,
          Props(Set(Id::TextSize, theme::HelpText), Set(Id::SecondAlign, Align(TextAlign::Centre)))),
    Group(node::kMonitorGroupTitle, Rect(0, 4, kMonitorWideCell, 24), Small(theme::Accent),
          Props(Set(Id::SecondAlign, Align(TextAlign::Centre)))),
    Group(node::kMonitorCell, Rect(0, 0, kMonitorCell, 40)),
    Group(node::kMonitorWideCell, Rect(0, 0, kMonitorWideCell, 40)),
    Group(node::kMonitorLabel, Rect(0, 0, kMonitorCell - 4, 18), Small(theme::SecondaryText)),
    Group(node::kMonitorWideLabel, Rect(0, 0, kMonitorWideCell, 18), Small(theme::SecondaryText)),
    Group(node::kMonitorValue, Rect(0, 18, kMonitorCell - 4, 20),
          Props(Set(Id::TextColor, theme::Text), Set(Id::TextSize, theme::HelpText))),
    Group(node::kMonitorWideValue, Rect(0, 18, kMonitorWideCell, 20),
          Props(Set(Id::TextColor, theme::Text), Set(Id::TextSize, theme::HelpText))),
    Group(node::kMonitorDivider, Rect(0, 6, kMonitorWideCell, 1), Fill(theme::Divider)),

    Group(node::kBottomBar, Rect(536, kBottomBarY, 464, 29)),
    Group(node::kLastModifiedButton, Rect(0, 0, 150, 26), BarButton),
    Group(node::kBottomSeparator, Rect(0, 4, 1, 18), Fill(theme::Divider)),
    Group(node::kLumoModeButton, Rect(0, 0, 150, 26), BarButton),
    Group(node::kFaqButton, Rect(0, 0, 150, 26), BarButton, Props(Set(Id::HoverEvents, 1))));

// Rows: prompts share the left edge, values the one at theme::ValueLeft.
constexpr INT32 kPromptWidth = 500;
// Readouts stand between a prompt and its value, the prompt giving up
// their width: one per channel, or one wider count or voltage.
constexpr INT32 kReadoutWidth = 50;
constexpr INT32 kWideReadoutWidth = 60;
constexpr INT32 kReadoutPromptWidths[] = {450, 400, 350, 300, 440};
constexpr INT32 kValueWidth = kRowWidth - theme::ValueLeft - theme::Gap;
constexpr INT32 kIconSide = 20;
// A prompt takes the box of its value's field, its text centred in it as
// the field's is, so that both share a baseline.
constexpr auto Prompt(INT32 width) {
  return Rect(theme::PromptLeft, (theme::RowHeight - theme::FieldHeight) / 2, width, theme::FieldHeight);
}
constexpr auto Middle() { return Props(Set(Id::SecondAlign, Align(TextAlign::Centre))); }
// Prompts start one step of space in from the row's edge, and fields sit
// in the middle of the row, where its focus and hover fill is.
constexpr auto RowInset() {
  return Props(Set(Id::MarginLeft, theme::Space(3)), Set(Id::MarginTop, (theme::RowHeight - theme::FieldHeight) / 2));
}
// A button inside a row lights up with the row's own fill: a fill of its
// own would be a second, differently sized box.
constexpr auto OnRowFill() {
  return Props(Set(Id::HoverBackgroundColor, theme::Transparent), Set(Id::FocusBackgroundColor, theme::Transparent),
               Set(Id::HoverFocusBackgroundColor, theme::Transparent));
}
constexpr auto Value(INT32 width) {
  return Rect(0, (theme::RowHeight - theme::FieldHeight) / 2, width, theme::FieldHeight);
}
// A readout is the row's own text in the accent colour, apart from the
// value's field beside it.
constexpr auto Readout(INT32 width) {
  return Value(width) + Centred() + Props(Set(Id::TextColor, theme::Accent), Set(Id::TextSize, theme::HelpText));
}
template <INT32 First>
constexpr auto ReadoutPrompt(INT32 index) {
  return Group(First + index, Prompt(kReadoutPromptWidths[index]), style::Row, Middle());
}

constexpr auto kFormItemLayout = Layout(
    Group(node::kFormPage, Rect(0, 0, kStackWidth, kStackHeight)),
    Group(node::kFormPageFrame, Rect(4, 0, kStackWidth - 4, kStackHeight), Fill(theme::Card)),
    Group(node::kItemList, Rect(8, 8, kStackWidth - 12, kStackHeight - 16)),
    Group(node::kRow, Rect(0, 0, kRowWidth, theme::RowHeight), style::Row, RowInset()),
    Group(node::kTextRow, Rect(0, 0, kRowWidth, theme::RowHeight), style::Row, RowInset()),
    Group(node::kDateTimeRow, Rect(0, 0, kRowWidth, theme::RowHeight), style::Row, RowInset()),
    Group(node::kLinkRow, Rect(0, 0, kRowWidth, theme::RowHeight), style::Row, RowInset()),
    Group(node::kParentLinkGroup, Rect(0, 0, kRowWidth, theme::RowHeight), style::Row, RowInset()),
    Group(node::kParentLinkButton, Rect(0, 0, kRowWidth - 40, theme::FieldHeight), style::Row, OnRowFill(),
          Props(Set(Id::TextColor, theme::SecondaryText))),
    // Icons as tall as the fields beside them: a square icon stays square,
    // in the middle of its box, and so in the middle of the row.
    Group(node::kBackIcon, Rect(8, 6, kIconSide, theme::FieldHeight), Picture(advanced_image::kBackArrow)),
    Group(node::kLinkArrow, Rect(kRowWidth - 28, 6, kIconSide, theme::FieldHeight),
          Picture(advanced_image::kLinkArrow)),
    Group(node::kPrompt, Prompt(kPromptWidth), style::Row, Middle()),
    Group(node::kButtonPrompt, Prompt(700), style::Row, OnRowFill(), Middle()),
    Group(node::kSubtitleOpPrompt, Prompt(300), style::Row, Middle(), Props(Set(Id::TextColor, theme::Accent))),
    Group(node::kTextPrompt, Prompt(kPromptWidth), style::Row, Middle()),
    Group(node::kCheckBoxPrompt, Prompt(kPromptWidth), style::Row, Middle()),
    Group(node::kOneOfPrompt, Prompt(kPromptWidth), style::Row, Middle()), ReadoutPrompt<node::kReadoutPrompt>(0),
    ReadoutPrompt<node::kReadoutPrompt>(1), ReadoutPrompt<node::kReadoutPrompt>(2),
    ReadoutPrompt<node::kReadoutPrompt>(3), ReadoutPrompt<node::kReadoutPrompt>(4),
    ReadoutPrompt<node::kReadoutOneOfPrompt>(0), ReadoutPrompt<node::kReadoutOneOfPrompt>(1),
    ReadoutPrompt<node::kReadoutOneOfPrompt>(2), ReadoutPrompt<node::kReadoutOneOfPrompt>(3),
    ReadoutPrompt<node::kReadoutOneOfPrompt>(4), Group(node::kReadoutValue + 0, Readout(kReadoutWidth)),
    Group(node::kReadoutValue + 1, Readout(kReadoutWidth)), Group(node::kReadoutValue + 2, Readout(kReadoutWidth)),
    Group(node::kReadoutValue + 3, Readout(kReadoutWidth)), Group(node::kReadoutCount, Readout(kWideReadoutWidth)),
    Group(node::kReadoutVoltage, Readout(kWideReadoutWidth)),
    Group(node::kSubtitlePrompt, Prompt(550), style::Row, Middle(), Props(Set(Id::TextColor, theme::Accent))),
    Group(node::kWideSubtitlePrompt, Prompt(760), style::Row, Middle(), Props(Set(Id::TextColor, theme::Accent))),
    Group(node::kWideTextPrompt, Prompt(380), style::Row, Middle()),
    Group(node::kWideTextValue, Value(380), style::Help, Middle()),
    Group(node::kDividerPrompt, Rect(theme::PromptLeft, 11, 750, 10), Props(Set(Id::TextColor, theme::Divider))),
    Group(node_id::kOneOfValue, Value(kValueWidth), style::Button),
    Group(node_id::kCheckBoxValue, Value(style::SwitchWidth), style::Switch),
    Group(node_id::kTextValue, Value(kValueWidth), style::Help, Middle()),
    // A number stepped with "+" or "-", or typed and left, is stored at once.
    Group(node_id::kEntryValue, Value(kValueWidth), style::Button, Props(Set(Id::CommitOnChange, 1))),
    Group(node_id::kPasswordValue, Value(kValueWidth), style::Button),
    Group(node_id::kDateValue, Value(kValueWidth), style::Button),
    Group(node_id::kTimeValue, Value(kValueWidth), style::Button));

constexpr auto kFaqLayout = Layout(Group(node::kFaqPopup, Rect(700, 609, 300, 100)),
                                   Group(node::kFaqBackground, Rect(0, 0, 300, 100), style::Card, Fill(theme::Card)),
                                   Group(node::kFaqPage, Rect(0, 0, 300, 100)),
                                   Group(node::kFaqPicture, Rect(10, 10, 81, 81), Picture(advanced_image::kFaq)),
                                   Group(node::kFaqText, Rect(104, 10, 186, 81), style::Help));

// The pop-up fits the nine languages' rows of the option list.
constexpr INT32 kLanguageRows = 9;
constexpr INT32 kLanguageRowHeight = 24;
constexpr INT32 kLanguageListHeight = kLanguageRows * kLanguageRowHeight + theme::Step;
constexpr INT32 kLanguagePopupWidth = 250;
constexpr auto kLanguageLayout =
    Layout(Group(node::kLanguagePopup, Rect(0, 0, kLanguagePopupWidth, kLanguageListHeight + 2 * theme::Gap),
                 style::Card, Fill(theme::Card)),
           Group(node::kLanguageList,
                 Rect(theme::Gap, theme::Gap, kLanguagePopupWidth - 2 * theme::Gap, kLanguageListHeight), style::Row));

}  // namespace

std::span<const LayoutRow> FrameLayout() { return kFrameLayout; }
std::span<const LayoutRow> FormItemLayout() { return kFormItemLayout; }
std::span<const LayoutRow> FaqPopupLayout() { return kFaqLayout; }
std::span<const LayoutRow> LanguagePopupLayout() { return kLanguageLayout; }
