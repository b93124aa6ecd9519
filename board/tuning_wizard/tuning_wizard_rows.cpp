/*
 * Builds the wizard page as two tables worked out at compile time: a tree of rows, which says what
 * exists and under which parent, and a layout, which says where each row sits and how it looks.
 * The two meet in the key: a row carries one and the layout has a group under the same one, so a
 * new row needs an entry in both. Rows of different steps may share a key, and one group then
 * places them all, as with the headings and the button rows. Two accessors at the end hand the
 * tables out.
 */
#include "board/tuning_wizard/tuning_wizard_rows.h"

#include <algorithm>
#include <array>

#include "board/tuning_wizard/tuning_wizard_ids.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "board/tuning_wizard/wizard_look.h"
#include "board/tuning_wizard/wizard_rows.h"
#include "resources/engine_strings.h"
#include "resources/theme/theme.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/widget_property.h"

namespace {

namespace node = tuning_node;
using F = ValueFormat;
using T = WidgetType;
using S = EngineString;
using wizard_rows::Button;
using wizard_rows::Container;
using wizard_rows::Join;
using wizard_rows::kLeafRow;
using wizard_rows::Label;
using wizard_rows::Leaf;
using wizard_rows::Rows;

// Own ids of the rows that others name as their parent.
enum Own : UINT32 {
  // The ids count up from here to 0xD00C for kStep4Buttons. They must stay clear of 0xD0FF, the id
  // that all rows without children share, or a parent could no longer be told from a leaf.
  kRootRow = 0xD000,
  kFrameRow,
  kTabBarRow,
  kRaidPartRow,
  kOcPartRow,
  kStep1Row,
  kStep1Buttons,
  kStep2Row,
  kStep2Buttons,
  kStep3Row,
  kStep3Buttons,
  kStep4Row,
  kStep4Buttons,
};

// Each step lists the four steps on its left, its own lit.
constexpr S kStepNames[] = {S::TuningStepConfiguration, S::TuningStepScenario, S::TuningStepCooling,
                            S::TuningStepEstimate};
// Must equal the number of names above: StepList reads kStepNames[k] for each k below it, and a
// larger value would stop the build while kRows is worked out.
constexpr UINTN kSteps = 4;
// The extra row is the panel picture behind the names.
constexpr UINTN kStepListRows = 1 + kSteps;

// Makes the list for one step: the panel first, then the names in step order. The step argument is
// the own id of the parent row, while current counts steps from 0. For kStep2Row and 1 the keys
// after the panel are kStepEntry + 0, kCurrentStepEntry + 1, kStepEntry + 2 and kStepEntry + 3.
constexpr std::array<PageTableRow, kStepListRows> StepList(UINT32 step, UINTN current) {
  std::array<PageTableRow, kStepListRows> rows = {};
  rows[0] = Leaf(T::Picture, step, node::kStepList);
  for (UINTN k = 0; k < kSteps; ++k) {
    // The key holds both the look and the place, so kStepEntry and kCurrentStepEntry each need
    // four ids in a row that nothing else uses. Which name is lit is fixed in each step's own
    // list; moving to another step needs no change of colours.
    const INT32 look = (k == current ? node::kCurrentStepEntry : node::kStepEntry) + static_cast<INT32>(k);
    rows[1 + k] = Label(kStepNames[k], step, look);
  }
  return rows;
}

constexpr ItemHandler b = TuningWizardButtonCallback;

// Each container stands before the rows that name it as their parent; keep that order when adding
// rows. That is why a step's own container ends the run before its StepList: the list is an array
// of its own, which Join sets between two runs of single rows.
constexpr auto kRows = Join(
    Rows(Container(T::PageContainer, 0, kRootRow, node::kRoot),
         Container(T::PageContainer, kRootRow, kFrameRow, node::kFrame),
         Leaf(T::Picture, kFrameRow, node::kFramePicture), Leaf(T::Picture, kFrameRow, node::kTitleBar),
         Label(S::TuningWizardTitle, kFrameRow, node::kTitle),
         Container(T::HorizontalListContainer, kFrameRow, kTabBarRow, node::kTabBar),
         Button(TuningWizardTabCallback, S::TuningTabOc, kTabBarRow, node::kOcTab),
         Container(T::PageContainer, kFrameRow, kRaidPartRow, node::kRaidPart),
         Container(T::PageContainer, kFrameRow, kOcPartRow, node::kOcPart),
         Container(T::PageContainer, kOcPartRow, kStep1Row, node::kStep1)),
    StepList(kStep1Row, 0),
    Rows(Label(S::TuningStepConfiguration, kStep1Row, node::kHeading),
         Label(S::TuningCpuSummary, kStep1Row, node::kCpuSummary),
         Label(S::TuningDramSummary, kStep1Row, node::kDramSummary),
         Container(T::AnimatedPicture, kStep1Row, kLeafRow, node::kIntroPicture),
         Container(T::PageContainer, kStep1Row, kStep1Buttons, node::kButtonRow),
         Button(b, S::WizardNext, kStep1Buttons, node::kStep1Next),
         Button(b, S::Cancel, kStep1Buttons, node::kStep1Cancel),
         Container(T::PageContainer, kOcPartRow, kStep2Row, node::kStep2)),
    StepList(kStep2Row, 1),
    Rows(Label(S::TuningStepScenario, kStep2Row, node::kHeading),
         Label(S::TuningScenarioPrompt, kStep2Row, node::kPrompt),
         Button(b, S::TuningDailyComputing, kStep2Row, node::kDailyComputing),
         Button(b, S::TuningGaming, kStep2Row, node::kGaming),
         Container(T::PageContainer, kStep2Row, kStep2Buttons, node::kButtonRow),
         Button(b, S::WizardNext, kStep2Buttons, node::kStep2Next),
         Button(b, S::Cancel, kStep2Buttons, node::kStep2Cancel),
         Container(T::PageContainer, kOcPartRow, kStep3Row, node::kStep3)),
    StepList(kStep3Row, 2),
    Rows(Label(S::TuningCoolingTitle, kStep3Row, node::kHeading),
         Label(S::TuningCoolingPrompt, kStep3Row, node::kPrompt),
         Button(b, S::TuningBoxCooler, kStep3Row, node::kBoxCooler),
         Button(b, S::TuningTowerCooler, kStep3Row, node::kTowerCooler),
         Button(b, S::TuningWaterCooler, kStep3Row, node::kWaterCooler),
         Button(b, S::TuningNotSure, kStep3Row, node::kNotSure),
         Container(T::PageContainer, kStep3Row, kStep3Buttons, node::kButtonRow),
         Button(b, S::WizardBack, kStep3Buttons, node::kStep3Back),
         Button(b, S::WizardNext, kStep3Buttons, node::kStep3Next),
         Button(b, S::Cancel, kStep3Buttons, node::kStep3Cancel),
         Container(T::PageContainer, kOcPartRow, kStep4Row, node::kStep4)),
    StepList(kStep4Row, 3),
    Rows(Label(S::TuningStepEstimate, kStep4Row, node::kHeading),
         Label(S::TuningCpuPerformance, kStep4Row, node::kGainLabel + 0),
         Label(S::TuningCpuGain, kStep4Row, node::kCpuGain),
         Label(S::TuningDramPerformance, kStep4Row, node::kGainLabel + 1),
         Label(S::TuningDramGain, kStep4Row, node::kDramGain), Label(S::TuningUnstableNote, kStep4Row, node::kNote),
         Container(T::PageContainer, kStep4Row, kStep4Buttons, node::kButtonRow),
         Button(b, S::WizardBack, kStep4Buttons, node::kStep4Back),
         Button(b, S::WizardNext, kStep4Buttons, node::kStep4Next),
         Button(b, S::Cancel, kStep4Buttons, node::kStep4Cancel)));

using layout::Group;
using layout::Props;
using layout::Rect;
using layout::Set;

using namespace wizard_look;

// Serves as the space around the parts and also as the padding inside the steps and their list, so
// a change of the theme's card padding moves both.
constexpr INT32 kMargin = theme::CardPadding;
constexpr INT32 kTitleBarHeight = 64;
constexpr INT32 kTabBarY = kTitleBarHeight + theme::Gap;
// Screen position of both parts, found by stacking the title bar, a gap, the tab buttons and
// another gap.
constexpr INT32 kPartY = kTabBarY + theme::ButtonHeight + theme::Gap;
// The parts take what the bars above leave, less a margin at the bottom. Taller buttons or wider
// gaps therefore shrink the parts and do not push them off the screen.
constexpr INT32 kPartHeight = theme::ScreenHeight - kPartY - kMargin;
constexpr INT32 kPartWidth = theme::ScreenWidth - 2 * kMargin;
constexpr INT32 kListWidth = 264;
// From here on positions count from the corner of a step, not of the screen, because the rows
// placed with them are children of a step.
constexpr INT32 kContentX = kListWidth + kMargin;
constexpr INT32 kContentWidth = kPartWidth - kContentX - kMargin;
constexpr INT32 kIntroSize = 64;
constexpr INT32 kChoiceWidth = 320;
// The distance from the top of one choice to the top of the next, gap included.
constexpr INT32 kChoiceStep = theme::ButtonHeight + theme::Gap;
// The prompt runs from 64 to 104, which leaves 8 free above the first choice. A taller prompt
// needs a larger value here.
constexpr INT32 kChoicesY = 112;
constexpr INT32 kButtonStep = theme::ButtonWidth + theme::Gap;
// Measured from the bottom of the step, so the row stays one margin above the edge whatever the
// part's height.
constexpr INT32 kButtonRowY = kPartHeight - kMargin - theme::ButtonHeight;
// The gain labels are 232 wide, so the values start 8 after them.
constexpr INT32 kGainValueX = kContentX + 240;

// Room for a step's name on two lines, as the longer languages need.
constexpr INT32 kStepEntryHeight = 44;
constexpr INT32 StepEntryY(INT32 k) { return kMargin + k * (kStepEntryHeight + theme::Step); }
constexpr INT32 ChoiceY(INT32 k) { return kChoicesY + k * kChoiceStep; }
// The row's buttons from its right end: the last one named is rightmost.
constexpr INT32 ButtonX(INT32 place, INT32 count) { return kContentWidth - (count - place) * kButtonStep + theme::Gap; }
// Places a button within its button row, counting places from 0 at the left. With three buttons,
// place 2 gives x = kContentWidth - ButtonWidth, flush with the right end, and place 0 lies two
// steps further left. The count must be that of the buttons in the row, or the group no longer
// ends at the edge.
constexpr auto ButtonAt(INT32 key, INT32 place, INT32 count) {
  return Group(key, Rect(ButtonX(place, count), 0, theme::ButtonWidth, theme::ButtonHeight), kButton);
}
// Adds k to the key just as StepList does; the two must agree. The lit and the unlit entry for the
// same k get the same rectangle, so a name stays in place from step to step.
constexpr auto StepEntry(INT32 key, INT32 k, bool lit) {
  return Group(key + k, Rect(kMargin, StepEntryY(k), kListWidth - 2 * kMargin, kStepEntryHeight), lit ? kLit : kUnlit,
               kWrapped, Props(Set(WidgetProperty::SecondAlign, kCentred)));
}
// Choices of different steps may use the same k, as kDailyComputing and kBoxCooler do with 0,
// since they have different parents.
constexpr auto Choice(INT32 key, INT32 k) {
  return Group(key, Rect(kContentX, ChoiceY(k), kChoiceWidth, theme::ButtonHeight), kChoice);
}
// All four steps fill the same rectangle of the OC part, so they lie on top of each other and are
// meant to be seen one at a time.
constexpr auto Step(INT32 key) { return Group(key, Rect(0, 0, kPartWidth, kPartHeight), Fill(theme::Card)); }

// Positions are relative to the parent row: the tab button sits at 0, 0 of a tab bar that is
// itself at kMargin, kTabBarY. The summaries span 0 to 300 and 320 to 620 from kContentX, which
// puts the middle at 310 and the 64 wide intro picture at 278. The note starts at a fixed 168, so
// the two gain rows above it fit only while 2 * RowHeight + Gap is at most 96.
constexpr auto kLayout = layout::Layout(
    Group(node::kRoot, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(node::kFrame, Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(node::kFramePicture, Rect(0, kTitleBarHeight, theme::ScreenWidth, theme::DividerHeight),
          Fill(theme::Divider)),
    Group(node::kTitleBar, Rect(0, 0, theme::ScreenWidth, kTitleBarHeight), Fill(theme::Bar)),
    Group(node::kTitle, Rect(kMargin, 16, 600, 32), style::Title, Props(Set(WidgetProperty::SecondAlign, kCentred))),
    Group(node::kTabBar, Rect(kMargin, kTabBarY, theme::ButtonWidth, theme::ButtonHeight)),
    Group(node::kOcTab, Rect(0, 0, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kRaidPart, Rect(kMargin, kPartY, kPartWidth, kPartHeight)),
    Group(node::kOcPart, Rect(kMargin, kPartY, kPartWidth, kPartHeight)), Step(node::kStep1), Step(node::kStep2),
    Step(node::kStep3), Step(node::kStep4),
    Group(node::kStepList, Rect(0, 0, kListWidth, kPartHeight), Fill(theme::Bar)),
    StepEntry(node::kStepEntry, 0, false), StepEntry(node::kStepEntry, 1, false), StepEntry(node::kStepEntry, 2, false),
    StepEntry(node::kStepEntry, 3, false), StepEntry(node::kCurrentStepEntry, 0, true),
    StepEntry(node::kCurrentStepEntry, 1, true), StepEntry(node::kCurrentStepEntry, 2, true),
    StepEntry(node::kCurrentStepEntry, 3, true),
    Group(node::kHeading, Rect(kContentX, kMargin, kContentWidth, 32), style::Title),
    Group(node::kPrompt, Rect(kContentX, 64, kContentWidth, 40), style::Help, kWrapped),
    Group(node::kCpuSummary, Rect(kContentX, 72, 300, 140), style::Row, kWrapped),
    Group(node::kDramSummary, Rect(kContentX + 320, 72, 300, 140), style::Row, kWrapped),
    // Between the two summaries' columns, in their middle.
    Group(node::kIntroPicture,
          Rect(kContentX + 310 - kIntroSize / 2, 72 + 70 - kIntroSize / 2, kIntroSize, kIntroSize)),
    Choice(node::kDailyComputing, 0), Choice(node::kGaming, 1), Choice(node::kBoxCooler, 0),
    Choice(node::kTowerCooler, 1), Choice(node::kWaterCooler, 2), Choice(node::kNotSure, 3),
    Group(node::kGainLabel + 0, Rect(kContentX, 72, 232, theme::RowHeight), style::Row),
    Group(node::kCpuGain, Rect(kGainValueX, 72, 200, theme::RowHeight), style::Row,
          Props(Set(layout::Id::TextColor, theme::Accent))),
    Group(node::kGainLabel + 1, Rect(kContentX, 72 + theme::RowHeight + theme::Gap, 232, theme::RowHeight), style::Row),
    Group(node::kDramGain, Rect(kGainValueX, 72 + theme::RowHeight + theme::Gap, 200, theme::RowHeight), style::Row,
          Props(Set(layout::Id::TextColor, theme::Accent))),
    Group(node::kNote, Rect(kContentX, 168, kContentWidth, 96), style::Help, kWrapped,
          Props(Set(layout::Id::TextColor, theme::Warning))),
    Group(node::kButtonRow, Rect(kContentX, kButtonRowY, kContentWidth, theme::ButtonHeight)),
    ButtonAt(node::kStep1Next, 0, 2), ButtonAt(node::kStep1Cancel, 1, 2), ButtonAt(node::kStep2Next, 0, 2),
    ButtonAt(node::kStep2Cancel, 1, 2), ButtonAt(node::kStep3Back, 0, 3), ButtonAt(node::kStep3Next, 1, 3),
    ButtonAt(node::kStep3Cancel, 2, 3), ButtonAt(node::kStep4Back, 0, 3), ButtonAt(node::kStep4Next, 1, 3),
    ButtonAt(node::kStep4Cancel, 2, 3));

}  // namespace

// The table has static storage, so the span stays valid after the call.
std::span<const PageTableRow> TuningWizardRows() { return kRows; }

std::span<const LayoutRow> TuningWizardLayout() { return kLayout; }
