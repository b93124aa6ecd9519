#include "board/raid_wizard/raid_wizard_rows.h"

#include <algorithm>
#include <array>

#include "board/raid_wizard/raid_wizard_ids.h"
#include "board/raid_wizard/raid_wizard_part.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "board/tuning_wizard/wizard_look.h"
#include "board/tuning_wizard/wizard_rows.h"
#include "resources/engine_strings.h"
#include "resources/theme/theme.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/widget_property.h"

namespace {

namespace node = raid_node;
using F = ValueFormat;
using T = WidgetType;
using S = EngineString;
using wizard_rows::Button;
using wizard_rows::Container;
using wizard_rows::Join;
using wizard_rows::Label;
using wizard_rows::Leaf;
using wizard_rows::Rows;

enum Own : UINT32 {
  kStepsRow = 0xD0C0,
  kStepRow,                    // + step, 0-5
  kButtonsRow = kStepRow + 6,  // + step
  kPopupRow = kButtonsRow + 6,
  kPopupButtons,
  kInfoRow,
  kInfoButtons,
};

constexpr S Nth(S first, UINTN n) { return static_cast<S>(static_cast<UINT16>(first) + n); }

constexpr UINTN kStepNames = 5;
constexpr std::array<PageTableRow, 1 + kStepNames> StepList(UINT32 step, UINTN current) {
  std::array<PageTableRow, 1 + kStepNames> rows = {};
  rows[0] = Leaf(T::Picture, step, node::kStepList);
  for (UINTN k = 0; k < kStepNames; ++k)
    rows[1 + k] = Label(Nth(S::RaidStepEnable, k), step,
                        (k == current ? node::kCurrentStepEntry : node::kStepEntry) + static_cast<INT32>(k));
  return rows;
}

template <UINTN N>
constexpr std::array<PageTableRow, N> Numbered(S first, UINT32 parent, INT32 key) {
  std::array<PageTableRow, N> rows = {};
  for (UINTN k = 0; k < N; ++k) rows[k] = Label(Nth(first, k), parent, key + static_cast<INT32>(k));
  return rows;
}

constexpr UINT32 StepRow(UINTN step) { return kStepRow + static_cast<UINT32>(step); }
constexpr UINT32 ButtonsRow(UINTN step) { return kButtonsRow + static_cast<UINT32>(step); }
constexpr ItemHandler b = RaidWizardButtonCallback;
constexpr ItemHandler leave = ReturnFromRaidWizard;

constexpr auto kStepRows = Join(
    Rows(Container(T::PageContainer, 0, kStepsRow, node::kSteps),
         Container(T::PageContainer, kStepsRow, StepRow(0), node::kStep0)),
    StepList(StepRow(0), 0),
    Rows(Label(S::RaidAhciToRaid, StepRow(0), node::kHeading), Label(S::RaidEnableQuestion, StepRow(0), node::kPrompt),
         Label(S::RaidNote, StepRow(0), node::kNote), Label(S::RaidModeWarning, StepRow(0), node::kWarning),
         Container(T::PageContainer, StepRow(0), ButtonsRow(0), node::kButtonRow),
         Button(EnableRaidModeYes, S::Yes, ButtonsRow(0), node::kEnableYes),
         Button(leave, S::Cancel, ButtonsRow(0), node::kEnableCancel),
         Container(T::PageContainer, kStepsRow, StepRow(1), node::kStep1)),
    StepList(StepRow(1), 1),
    Rows(Label(S::RaidStepPorts, StepRow(1), node::kHeading), Label(S::RaidPortPrompt, StepRow(1), node::kPrompt),
         Button(b, S::RaidPcieMode, StepRow(1), node::kPcieMode),
         Button(b, S::RaidSataMode, StepRow(1), node::kSataMode), Label(S::RaidModeWarning, StepRow(1), node::kWarning),
         Container(T::PageContainer, StepRow(1), ButtonsRow(1), node::kButtonRow),
         Button(b, S::WizardNext, ButtonsRow(1), node::kStep1Next),
         Button(leave, S::Cancel, ButtonsRow(1), node::kStep1Cancel),
         Container(T::PageContainer, kStepsRow, StepRow(2), node::kStep2)),
    StepList(StepRow(2), 2),
    Rows(Label(S::RaidStepStorage, StepRow(2), node::kHeading),
         Label(S::RaidDiskSummary, StepRow(2), node::kDiskSummary)),
    Numbered<6>(S::RaidDisk1, StepRow(2), node::kDiskRow),
    Rows(Container(T::PageContainer, StepRow(2), ButtonsRow(2), node::kButtonRow),
         Button(ShowRaidVolumeInfo, S::RaidVolumeInfo, ButtonsRow(2), node::kVolumeInfo),
         Button(b, S::WizardBack, ButtonsRow(2), node::kStep2Back),
         Button(b, S::WizardNext, ButtonsRow(2), node::kStep2Next),
         Button(leave, S::Cancel, ButtonsRow(2), node::kStep2Cancel),
         Container(T::PageContainer, kStepsRow, StepRow(3), node::kStep3)),
    StepList(StepRow(3), 3),
    Rows(Label(S::RaidFunctionTitle, StepRow(3), node::kHeading),
         Label(S::RaidFunctionPrompt, StepRow(3), node::kPrompt),
         Button(b, S::RaidEasyBackup, StepRow(3), node::kEasyBackup),
         Button(b, S::RaidSuperSpeed, StepRow(3), node::kSuperSpeed),
         Container(T::PageContainer, StepRow(3), ButtonsRow(3), node::kButtonRow),
         Button(b, S::WizardBack, ButtonsRow(3), node::kStep3Back),
         Button(b, S::WizardNext, ButtonsRow(3), node::kStep3Next),
         Button(leave, S::Cancel, ButtonsRow(3), node::kStep3Cancel),
         Container(T::PageContainer, kStepsRow, StepRow(4), node::kStep4)),
    StepList(StepRow(4), 4),
    Rows(Label(S::RaidFunctionTitle, StepRow(4), node::kHeading), Label(S::RaidTypePrompt, StepRow(4), node::kPrompt),
         Button(b, S::RaidEasyBackupRaid1, StepRow(4), node::kRaid1),
         Button(b, S::RaidEasyBackupRaid10, StepRow(4), node::kRaid10),
         Container(T::PageContainer, StepRow(4), ButtonsRow(4), node::kButtonRow),
         Button(b, S::WizardBack, ButtonsRow(4), node::kStep4Back),
         Button(b, S::WizardNext, ButtonsRow(4), node::kStep4Next),
         Button(leave, S::Cancel, ButtonsRow(4), node::kStep4Cancel),
         Container(T::PageContainer, kStepsRow, StepRow(5), node::kStep5)),
    StepList(StepRow(5), 4),
    Rows(Label(S::RaidFunctionTitle, StepRow(5), node::kHeading), Label(S::RaidTypePrompt, StepRow(5), node::kPrompt),
         Button(b, S::RaidSuperSpeedRaid0, StepRow(5), node::kRaid0),
         Button(b, S::RaidSuperSpeedRaid5, StepRow(5), node::kRaid5),
         Container(T::PageContainer, StepRow(5), ButtonsRow(5), node::kButtonRow),
         Button(b, S::WizardBack, ButtonsRow(5), node::kStep5Back),
         Button(b, S::WizardNext, ButtonsRow(5), node::kStep5Next),
         Button(leave, S::Cancel, ButtonsRow(5), node::kStep5Cancel)));

constexpr auto kConfirmRows =
    Join(Rows(Container(T::PopupPageContainer, 0, kPopupRow, node::kPopup),
              Label(S::RaidTitle, kPopupRow, node::kPopupTitle), Label(S::RaidConfirmText, kPopupRow, node::kPopupText),
              Leaf(T::Divider, kPopupRow, node::kPopupDivider)),
         Numbered<6>(S::RaidDisk1, kPopupRow, node::kPopupDisk),
         Rows(Container(T::PageContainer, kPopupRow, kPopupButtons, node::kButtonRow),
              Button(RaidConfirmYes, S::Yes, kPopupButtons, node::kPopupYes),
              Button(RaidConfirmCancel, S::Cancel, kPopupButtons, node::kPopupCancel)));

constexpr auto kResultRows = Join(
    Rows(Container(T::PopupPageContainer, 0, kPopupRow, node::kPopup),
         Label(S::RaidTitle, kPopupRow, node::kPopupTitle), Label(S::RaidCongratulations, kPopupRow, node::kPopupText),
         Label(S::RaidVolumeText, kPopupRow, node::kInfoDetails), Leaf(T::Divider, kPopupRow, node::kPopupDivider),
         Label(S::RaidUsedDisks, kPopupRow, node::kPopupUsedDisks)),
    Numbered<6>(S::RaidDisk1, kPopupRow, node::kPopupDisk),
    Rows(Container(T::PageContainer, kPopupRow, kPopupButtons, node::kButtonRow),
         Button(RaidResultYes, S::Yes, kPopupButtons, node::kPopupYes)));

constexpr auto kInfoRows =
    Join(Rows(Container(T::PopupPageContainer, 0, kInfoRow, node::kInfo),
              Label(S::RaidVolumeInfoTitle, kInfoRow, node::kInfoTitle),
              Label(S::RaidVolumeInfoHint, kInfoRow, node::kInfoHint),
              Button(RaidVolumeButtonCallback, S::RaidVolumeButton1, kInfoRow, node::kInfoVolume + 0),
              Button(RaidVolumeButtonCallback, S::RaidVolumeButton2, kInfoRow, node::kInfoVolume + 1),
              Button(RaidVolumeButtonCallback, S::RaidVolumeButton3, kInfoRow, node::kInfoVolume + 2),
              Button(RaidVolumeButtonCallback, S::RaidVolumeButton4, kInfoRow, node::kInfoVolume + 3),
              Label(S::RaidVolumeText, kInfoRow, node::kInfoDetails), Leaf(T::Divider, kInfoRow, node::kInfoDivider),
              Label(S::RaidUsedDisks, kInfoRow, node::kInfoUsedDisks)),
         Numbered<6>(S::RaidMember1, kInfoRow, node::kInfoMember),
         Rows(Container(T::PageContainer, kInfoRow, kInfoButtons, node::kButtonRow),
              Button(RaidVolumeInfoOk, S::Ok, kInfoButtons, node::kInfoOk)));

using layout::Group;
using layout::Props;
using layout::Rect;
using layout::Set;

using namespace wizard_look;

// The part's place in the wizard: the same as the OC part's steps.
constexpr INT32 kMargin = theme::CardPadding;
constexpr INT32 kPartWidth = theme::ScreenWidth - 2 * kMargin;
constexpr INT32 kPartHeight = theme::ScreenHeight - (64 + theme::Gap + theme::ButtonHeight + theme::Gap) - kMargin;
constexpr INT32 kListWidth = 264;
constexpr INT32 kEntryX = 16;
constexpr INT32 kContentX = kListWidth + kMargin;
constexpr INT32 kContentWidth = kPartWidth - kContentX - kMargin;
constexpr INT32 kChoiceWidth = 320;
constexpr INT32 kChoiceStep = theme::ButtonHeight + theme::Gap;
constexpr INT32 kButtonStep = theme::ButtonWidth + theme::Gap;
constexpr INT32 kButtonRowY = kPartHeight - kMargin - theme::ButtonHeight;
constexpr INT32 kDiskRowsY = 200;
constexpr INT32 kDiskRowHeight = 44;

constexpr INT32 ButtonX(INT32 place, INT32 count) { return kContentWidth - (count - place) * kButtonStep + theme::Gap; }
constexpr auto ButtonAt(INT32 key, INT32 place, INT32 count) {
  return Group(key, Rect(ButtonX(place, count), 0, theme::ButtonWidth, theme::ButtonHeight), kButton);
}
constexpr auto StepEntry(INT32 key, INT32 k, bool lit) {
  // Room for a step's name on two lines, as the longer languages need.
  constexpr INT32 kEntryHeight = 44;
  return Group(key + k,
               Rect(kEntryX, kMargin + k * (kEntryHeight + theme::Step), kListWidth - 2 * kEntryX, kEntryHeight),
               lit ? kLit : kUnlit, kWrapped, Props(Set(WidgetProperty::SecondAlign, kCentred)));
}
constexpr auto Choice(INT32 key, INT32 k) {
  return Group(key, Rect(kContentX, 112 + k * kChoiceStep, kChoiceWidth, theme::ButtonHeight), kChoice);
}
constexpr auto Step(INT32 key) { return Group(key, Rect(0, 0, kPartWidth, kPartHeight), Fill(theme::Card)); }
constexpr auto DiskRow(INT32 k) {
  return Group(node::kDiskRow + k,
               Rect(kContentX, kDiskRowsY + k * (kDiskRowHeight + theme::Step), kContentWidth, kDiskRowHeight),
               style::Row, kWrapped, Fill(theme::Field));
}

constexpr auto kStepLayout = layout::Layout(
    Group(node::kSteps, Rect(0, 0, kPartWidth, kPartHeight)), Step(node::kStep0), Step(node::kStep1),
    Step(node::kStep2), Step(node::kStep3), Step(node::kStep4), Step(node::kStep5),
    Group(node::kStepList, Rect(0, 0, kListWidth, kPartHeight), Fill(theme::Bar)),
    StepEntry(node::kStepEntry, 0, false), StepEntry(node::kStepEntry, 1, false), StepEntry(node::kStepEntry, 2, false),
    StepEntry(node::kStepEntry, 3, false), StepEntry(node::kStepEntry, 4, false),
    StepEntry(node::kCurrentStepEntry, 0, true), StepEntry(node::kCurrentStepEntry, 1, true),
    StepEntry(node::kCurrentStepEntry, 2, true), StepEntry(node::kCurrentStepEntry, 3, true),
    StepEntry(node::kCurrentStepEntry, 4, true),
    Group(node::kHeading, Rect(kContentX, kMargin, kContentWidth, 32), style::Title),
    Group(node::kPrompt, Rect(kContentX, 64, kContentWidth, 40), style::Help, kWrapped),
    Group(node::kNote, Rect(kContentX, 112, kContentWidth, theme::RowHeight), style::Row),
    Group(node::kWarning, Rect(kContentX, 208, kContentWidth, 96), style::Help, kWrapped,
          Props(Set(layout::Id::TextColor, theme::Warning))),
    Group(node::kDiskSummary, Rect(kContentX, 64, kContentWidth, 128), style::Help, kWrapped), DiskRow(0), DiskRow(1),
    DiskRow(2), DiskRow(3), DiskRow(4), DiskRow(5), Choice(node::kPcieMode, 0), Choice(node::kSataMode, 1),
    Choice(node::kEasyBackup, 0), Choice(node::kSuperSpeed, 1), Choice(node::kRaid1, 0), Choice(node::kRaid10, 1),
    Choice(node::kRaid0, 0), Choice(node::kRaid5, 1),
    // At the row's left end, apart from the steps' buttons.
    Group(node::kVolumeInfo, Rect(0, 0, 200, theme::ButtonHeight), kButton),
    Group(node::kButtonRow, Rect(kContentX, kButtonRowY, kContentWidth, theme::ButtonHeight)),
    ButtonAt(node::kEnableYes, 0, 2), ButtonAt(node::kEnableCancel, 1, 2), ButtonAt(node::kStep1Next, 0, 2),
    ButtonAt(node::kStep1Cancel, 1, 2), ButtonAt(node::kStep2Back, 0, 3), ButtonAt(node::kStep2Next, 1, 3),
    ButtonAt(node::kStep2Cancel, 2, 3), ButtonAt(node::kStep3Back, 0, 3), ButtonAt(node::kStep3Next, 1, 3),
    ButtonAt(node::kStep3Cancel, 2, 3), ButtonAt(node::kStep4Back, 0, 3), ButtonAt(node::kStep4Next, 1, 3),
    ButtonAt(node::kStep4Cancel, 2, 3), ButtonAt(node::kStep5Back, 0, 3), ButtonAt(node::kStep5Next, 1, 3),
    ButtonAt(node::kStep5Cancel, 2, 3));

// The pop-ups: a centred card, its rows from the top, the buttons at the
// bottom right.
constexpr INT32 kPopupWidth = 640;
constexpr INT32 kPopupHeight = 640;
constexpr INT32 kPopupInner = kPopupWidth - 2 * kMargin;
constexpr INT32 kPopupButtonsY = kPopupHeight - kMargin - theme::ButtonHeight;
constexpr INT32 kPopupDisksY = 284;
constexpr INT32 kPopupDiskHeight = 48;
constexpr INT32 PopupButtonX(INT32 place, INT32 count) {
  return kPopupInner - (count - place) * kButtonStep + theme::Gap;
}
constexpr auto PopupDisk(INT32 key, INT32 k) {
  return Group(key + k, Rect(kMargin, kPopupDisksY + k * kPopupDiskHeight, kPopupInner, kPopupDiskHeight - theme::Step),
               style::Row, kWrapped);
}

constexpr auto kPopupLayout = layout::Layout(
    Group(node::kPopup, layout::Centred(kPopupWidth, kPopupHeight), style::Card),
    Group(node::kPopupTitle, Rect(kMargin, kMargin, kPopupInner, 32), style::Title),
    Group(node::kPopupText, Rect(kMargin, 64, kPopupInner, 140), style::Help, kWrapped),
    Group(node::kInfoDetails, Rect(kMargin, 120, kPopupInner, 96), style::Row, kWrapped),
    Group(node::kPopupDivider, Rect(kMargin, 232, kPopupInner, theme::DividerHeight), style::Separator),
    Group(node::kPopupUsedDisks, Rect(kMargin, 248, kPopupInner, theme::RowHeight), style::Row),
    PopupDisk(node::kPopupDisk, 0), PopupDisk(node::kPopupDisk, 1), PopupDisk(node::kPopupDisk, 2),
    PopupDisk(node::kPopupDisk, 3), PopupDisk(node::kPopupDisk, 4), PopupDisk(node::kPopupDisk, 5),
    Group(node::kButtonRow, Rect(kMargin, kPopupButtonsY, kPopupInner, theme::ButtonHeight)),
    Group(node::kPopupYes, Rect(PopupButtonX(0, 2), 0, theme::ButtonWidth, theme::ButtonHeight), kButton),
    Group(node::kPopupCancel, Rect(PopupButtonX(1, 2), 0, theme::ButtonWidth, theme::ButtonHeight), kButton));

constexpr INT32 kVolumesWidth = 160;
constexpr INT32 kDetailsX = kMargin + kVolumesWidth + kMargin;
constexpr INT32 kDetailsWidth = kPopupWidth - kDetailsX - kMargin;
constexpr auto InfoVolume(INT32 k) {
  return Group(node::kInfoVolume + k, Rect(kMargin, 168 + k * kChoiceStep, kVolumesWidth, theme::ButtonHeight),
               kChoice);
}
constexpr auto InfoMember(INT32 k) {
  return Group(node::kInfoMember + k,
               Rect(kDetailsX, 320 + k * kPopupDiskHeight, kDetailsWidth, kPopupDiskHeight - theme::Step), style::Row,
               kWrapped);
}

constexpr auto kInfoLayout = layout::Layout(
    Group(node::kInfo, layout::Centred(kPopupWidth, kPopupHeight), style::Card),
    Group(node::kInfoTitle, Rect(kMargin, kMargin, kPopupInner, 32), style::Title),
    Group(node::kInfoHint, Rect(kMargin, 64, kPopupInner, 88), style::Help, kWrapped), InfoVolume(0), InfoVolume(1),
    InfoVolume(2), InfoVolume(3),
    Group(node::kInfoDetails, Rect(kDetailsX, 168, kDetailsWidth, 96), style::Row, kWrapped),
    Group(node::kInfoDivider, Rect(kDetailsX, 272, kDetailsWidth, theme::DividerHeight), style::Separator),
    Group(node::kInfoUsedDisks, Rect(kDetailsX, 284, kDetailsWidth, theme::RowHeight), style::Row), InfoMember(0),
    InfoMember(1), InfoMember(2), InfoMember(3), InfoMember(4), InfoMember(5),
    Group(node::kButtonRow, Rect(kMargin, kPopupButtonsY, kPopupInner, theme::ButtonHeight)),
    Group(node::kInfoOk, Rect(PopupButtonX(0, 1), 0, theme::ButtonWidth, theme::ButtonHeight), kButton));

}  // namespace

std::span<const PageTableRow> RaidStepRows() { return kStepRows; }
std::span<const LayoutRow> RaidStepLayout() { return kStepLayout; }
std::span<const PageTableRow> RaidConfirmRows() { return kConfirmRows; }
std::span<const PageTableRow> RaidResultRows() { return kResultRows; }
std::span<const PageTableRow> RaidVolumeInfoRows() { return kInfoRows; }
std::span<const LayoutRow> RaidPopupLayout() { return kPopupLayout; }
std::span<const LayoutRow> RaidVolumeInfoLayout() { return kInfoLayout; }
