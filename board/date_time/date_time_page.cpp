// The date and time page is a page table: the fields are runtime items
// over the runtime's edited date and time, which store typed values
// clamped to a date the clock takes, so this page only reads the clock,
// refreshes the fields and writes the result.
#include "board/date_time/date_time_page.h"

#include "engine/core/util/debug.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/setup/date_time_fields.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/page_table.h"

SetupNode *gDateTimePageNode = nullptr;
// OpenDateTimePage sets it and DateTimeFieldCallback clears it once editing begins. Save and
// Cancel leave it alone, so DateTimeTick also checks which page is on screen.
bool gDateTimeLive = false;

namespace {

// The rows' own ids; each row's layout group is its own id + kLayoutOffset.
enum class Row : UINT32 {
  Root = 40960,
  Title = 40963,
  Help = 40964,
  DateGroup = 40965,
  YearLabel = 40966,
  YearField = 40967,
  MonthLabel = 40969,
  MonthField = 40970,
  DateSlash1 = 40971,
  DayLabel = 40972,
  DayField = 40973,
  DateSlash2 = 40974,
  TimeGroup = 40975,
  HourLabel = 40976,
  HourField = 40977,
  TimeColon1 = 40978,
  MinuteLabel = 40979,
  MinuteField = 40980,
  TimeColon2 = 40981,
  SecondLabel = 40982,
  SecondField = 40983,
  ButtonGroup = 40984,
  Save = 40985,
  Cancel = 40986,
};
// Layout ids run from 40987 to 41013, starting just past the last row id, 40986. A row numbered
// higher would make the two ranges overlap unless the offset grows with it.
constexpr INT32 kLayoutOffset = 27;
constexpr INT32 Look(Row row) { return static_cast<INT32>(row) + kLayoutOffset; }
constexpr UINT32 Id(Row row) { return static_cast<UINT32>(row); }

constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }

constexpr PageTableRow Label(Row row, Row parent, EngineString text) {
  return {nullptr, Text(text), ValueFormat::Text, WidgetType::StaticText, Id(parent), Id(row), Look(row)};
}
// All six fields share one callback and carry no text id; KindOf tells them apart by giving each
// its own item kind.
constexpr PageTableRow Field(Row row, Row parent) {
  return {DateTimeFieldCallback, 0, ValueFormat::Int16, WidgetType::EditBox, Id(parent), Id(row), Look(row)};
}
// Groups hang directly under the root, and their only work is to hold the rows that name them as
// parent.
constexpr PageTableRow Group(Row row) {
  return {nullptr, 0, ValueFormat::None, WidgetType::PageContainer, Id(Row::Root), Id(row), Look(row)};
}
// Both buttons belong to ButtonGroup, so their rectangles are worked out within that group's
// width.
constexpr PageTableRow Button(Row row, EngineString text, ItemHandler handler) {
  return {handler, Text(text), ValueFormat::Text, WidgetType::TextButton, Id(Row::ButtonGroup), Id(row), Look(row)};
}

// In the order the focus moves: month, day and year, then the time.
constexpr PageTableRow kRows[] = {
    {DateTimeTick, 0, ValueFormat::None, WidgetType::PopupPageContainer, 0, Id(Row::Root), Look(Row::Root)},
    Label(Row::Title, Row::Root, EngineString::DateTimeTitle),
    Label(Row::Help, Row::Root, EngineString::DateTimeHelp),
    Group(Row::DateGroup),
    Label(Row::MonthLabel, Row::DateGroup, EngineString::DateMonth),
    Field(Row::MonthField, Row::DateGroup),
    Label(Row::DateSlash1, Row::DateGroup, EngineString::DateSeparator),
    Label(Row::DayLabel, Row::DateGroup, EngineString::DateDay),
    Field(Row::DayField, Row::DateGroup),
    Label(Row::DateSlash2, Row::DateGroup, EngineString::DateSeparator),
    Label(Row::YearLabel, Row::DateGroup, EngineString::DateYear),
    Field(Row::YearField, Row::DateGroup),
    Group(Row::TimeGroup),
    Label(Row::HourLabel, Row::TimeGroup, EngineString::TimeHour),
    Field(Row::HourField, Row::TimeGroup),
    Label(Row::TimeColon1, Row::TimeGroup, EngineString::TimeSeparator),
    Label(Row::MinuteLabel, Row::TimeGroup, EngineString::TimeMinute),
    Field(Row::MinuteField, Row::TimeGroup),
    Label(Row::TimeColon2, Row::TimeGroup, EngineString::TimeSeparator),
    Label(Row::SecondLabel, Row::TimeGroup, EngineString::TimeSecond),
    Field(Row::SecondField, Row::TimeGroup),
    Group(Row::ButtonGroup),
    Button(Row::Save, EngineString::DateTimeSave, DateTimeSave),
    Button(Row::Cancel, EngineString::DateTimeCancel, DateTimeCancel),
};

// Gives BuildPageTable the item kind of each row. The field kinds matter later: BuildDateTimePage
// and RefreshFields find the fields by them. A new row without a case here becomes a plain label.
UINT32 KindOf(const PageTableRow &row) {
  switch (static_cast<Row>(row.OwnId)) {
    case Row::Root:
      return kPageRootKind;
    case Row::YearField:
      return item_kind::kYearField;
    case Row::MonthField:
      return item_kind::kMonthField;
    case Row::DayField:
      return item_kind::kDayField;
    case Row::HourField:
      return item_kind::kHourField;
    case Row::MinuteField:
      return item_kind::kMinuteField;
    case Row::SecondField:
      return item_kind::kSecondField;
    case Row::Save:
    case Row::Cancel:
      return item_kind::kBoardButton;
    case Row::DateGroup:
    case Row::TimeGroup:
    case Row::ButtonGroup:
      return item_kind::kBoardNothing;
    default:
      return item_kind::kBoardLabel;
  }
}

// The card, 1024 x 768 design. The fields are 70 x 46 and 92 apart, each
// under its name, with the separators in the gaps.
constexpr INT32 kCardWidth = 600;
constexpr INT32 kCardHeight = 372;
// The width left between the card's two paddings. The groups are this wide, and the columns and
// buttons are placed against it.
constexpr INT32 kInner = kCardWidth - 2 * theme::CardPadding;
constexpr INT32 kFieldWidth = 70;
constexpr INT32 kFieldHeight = 46;
constexpr INT32 kFieldPitch = 92;
// Three columns take two pitches and one field, 2 * 92 + 70 = 254; half of what remains of kInner
// goes to the left, which centres them.
constexpr INT32 kFirstField = (kInner - 2 * kFieldPitch - kFieldWidth) / 2;
constexpr INT32 kLabelHeight = 24;
// A name, a step and a field stacked. LabelAt and FieldAt split the height the same way, so the
// three must change together.
constexpr INT32 kGroupHeight = kLabelHeight + theme::Step + kFieldHeight;
constexpr INT32 kDateTop = 120;
constexpr INT32 kTimeTop = kDateTop + kGroupHeight + theme::Space(2);
// Measured up from the card's lower edge, so a taller card moves the buttons but not the date and
// time groups.
constexpr INT32 kButtonsTop = kCardHeight - theme::CardPadding - theme::ButtonHeight;
// Leaves room for two buttons and the gap between them, which puts Cancel's right edge at the end
// of the group.
constexpr INT32 kSaveLeft = kInner - 2 * theme::ButtonWidth - theme::Gap;

constexpr UINT32 kTimerTicks = 354;  // the pop-up's own tick, in 100 ms
// Ten ticks of 100 ms: the root's callback, DateTimeTick, is due once a second.
constexpr UINT32 kOneSecond = 10;
constexpr UINT32 kCommitOnChange = 355;
constexpr UINT32 kTextAlign = 312;
constexpr UINT32 kSecondAlign = 328;  // vertical
constexpr UINT32 kLabelLeft = 333;
constexpr UINT32 kCentred = 1;
constexpr UINT32 kFieldTextLeft = 12;
constexpr INT32 kFieldTextSize = 22;

// n runs from 0 to 2. Column 1 starts 92 to the right of column 0, and the date and time groups
// use the same columns, so their fields line up.
constexpr auto Column(INT32 n) { return kFirstField + n * kFieldPitch; }
constexpr auto LabelAt(INT32 n) { return layout::Rect(Column(n), 0, kFieldWidth, kLabelHeight); }
constexpr auto FieldAt(INT32 n) {
  return layout::Rect(Column(n), kLabelHeight + theme::Step, kFieldWidth, kFieldHeight);
}
// Fills the gap to the right of column n, 92 - 70 = 22 wide, at the height of the fields and not
// of the names. It serves columns 0 and 1; after column 2 there is nothing to separate.
constexpr auto SeparatorAt(INT32 n) {
  return layout::Rect(Column(n) + kFieldWidth, kLabelHeight + theme::Step, kFieldPitch - kFieldWidth, kFieldHeight);
}
constexpr auto kFieldStyle =
    style::Button + layout::Props(layout::Property{kCommitOnChange, 1}, layout::Property{kTextAlign, kCentred},
                                  layout::Property{kLabelLeft, kFieldTextLeft},
                                  layout::Set(layout::Id::TextSize, kFieldTextSize));
constexpr auto kButtonStyle =
    style::Button + layout::Props(layout::Property{kTextAlign, kCentred}, layout::Property{kSecondAlign, kCentred});
constexpr auto kNameStyle = style::Help + layout::Props(layout::Property{kTextAlign, kCentred});
constexpr auto kSeparatorStyle = style::Title + layout::Props(layout::Property{kTextAlign, kCentred});

// Every Row needs its entry here under Look(row). The column numbers follow the order of kRows, so
// month, day and year stand in the order in which the focus visits them; moving a row in one place
// calls for the same move in the other.
constexpr auto kLayout = layout::Layout(
    layout::Group(Look(Row::Root), layout::Centred(kCardWidth, kCardHeight), style::Card,
                  layout::Props(layout::Property{kTimerTicks, kOneSecond})),
    layout::Group(Look(Row::Title), layout::Rect(theme::CardPadding, theme::CardPadding, kInner, theme::RowHeight),
                  style::Title),
    layout::Group(Look(Row::Help), layout::Rect(theme::CardPadding, 60, kInner, 48), style::Help),
    layout::Group(Look(Row::DateGroup), layout::Rect(theme::CardPadding, kDateTop, kInner, kGroupHeight)),
    layout::Group(Look(Row::TimeGroup), layout::Rect(theme::CardPadding, kTimeTop, kInner, kGroupHeight)),
    layout::Group(Look(Row::MonthLabel), LabelAt(0), kNameStyle),
    layout::Group(Look(Row::DayLabel), LabelAt(1), kNameStyle),
    layout::Group(Look(Row::YearLabel), LabelAt(2), kNameStyle),
    layout::Group(Look(Row::HourLabel), LabelAt(0), kNameStyle),
    layout::Group(Look(Row::MinuteLabel), LabelAt(1), kNameStyle),
    layout::Group(Look(Row::SecondLabel), LabelAt(2), kNameStyle),
    layout::Group(Look(Row::MonthField), FieldAt(0), kFieldStyle),
    layout::Group(Look(Row::DayField), FieldAt(1), kFieldStyle),
    layout::Group(Look(Row::YearField), FieldAt(2), kFieldStyle),
    layout::Group(Look(Row::HourField), FieldAt(0), kFieldStyle),
    layout::Group(Look(Row::MinuteField), FieldAt(1), kFieldStyle),
    layout::Group(Look(Row::SecondField), FieldAt(2), kFieldStyle),
    layout::Group(Look(Row::DateSlash1), SeparatorAt(0), kSeparatorStyle),
    layout::Group(Look(Row::DateSlash2), SeparatorAt(1), kSeparatorStyle),
    layout::Group(Look(Row::TimeColon1), SeparatorAt(0), kSeparatorStyle),
    layout::Group(Look(Row::TimeColon2), SeparatorAt(1), kSeparatorStyle),
    layout::Group(Look(Row::ButtonGroup), layout::Rect(theme::CardPadding, kButtonsTop, kInner, theme::ButtonHeight)),
    layout::Group(Look(Row::Save), layout::Rect(kSaveLeft, 0, theme::ButtonWidth, theme::ButtonHeight), kButtonStyle),
    layout::Group(Look(Row::Cancel),
                  layout::Rect(kSaveLeft + theme::ButtonWidth + theme::Gap, 0, theme::ButtonWidth, theme::ButtonHeight),
                  kButtonStyle));

// Where the page returns: the page shown when it was opened, and its focus.
SetupNode *gPageBefore = nullptr;
// Recorded together with gPageBefore, so the focus belongs to the page it returns to.
SetupNodeItem *gFocusBefore = nullptr;

// Shared by Save and Cancel. With no earlier page recorded, the current form page is shown
// instead.
void ReturnToPageBefore() { ShowPageNode(gPageBefore != nullptr ? gPageBefore : gCurrentFormPageNode, gFocusBefore); }

// The fields show the edited date again; the day's range follows its month.
void RefreshFields() {
  // The callbacks that call this can run when no page has been built.
  if (gDateTimePageNode == nullptr) return;
  ForEachNode(gDateTimePageNode, [](SetupNode *node) {
    // Only the fields are raised to a content update; the labels, separators and buttons do not
    // depend on the edited date.
    if (node->Item != nullptr && IsDateTimeFieldKind(node->Item->Kind)) RaiseUpdateLevel(node, UpdateLevel::Content);
  });
  MarkNodeForUpdate(gDateTimePageNode);
  // Comes last, when the fields have been raised and the root marked, so that one pass over the
  // tree brings the widgets up to date.
  SyncNodeWidget(gDateTimePageNode);
}

// The format must take six integers in the order year, month, day, hour, minute, second. The
// values come from gEditedDateTime, not from the clock.
void TraceTime(const CHAR8 *format) {
  const EFI_TIME &t = gEditedDateTime;
  DebugTrace(0, format, t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
}

void FreePage() {
  if (gDateTimePageNode == nullptr) return;
  // The widgets go before the nodes they are reached through. Clearing the pointer at the end
  // makes a second call do nothing and lets the callbacks see that the page is gone.
  ReleaseNodeWidgets(gDateTimePageNode);
  FreeNodeTree(gDateTimePageNode);
  gDateTimePageNode = nullptr;
}

}  // namespace

// The old page goes first, so a failed build leaves gDateTimePageNode null, which OpenDateTimePage
// tests.
void BuildDateTimePage() {
  FreePage();
  SetupNode *root = nullptr;
  // There is room for one root, and the table has one row without a parent; any other result
  // counts as a failure.
  if (BuildPageTable(kRows, KindOf, kLayout, {&root, 1}) != 1 || root == nullptr) return;
  // The table rows have no column for the payload kind, so the fields get theirs here, before the
  // page is published in gDateTimePageNode.
  ForEachNode(root, [](SetupNode *node) {
    if (node->Item != nullptr && IsDateTimeFieldKind(node->Item->Kind)) node->PayloadKind = NodePayloadKind::BoardField;
  });
  gDateTimePageNode = root;
}

void OpenDateTimePage() {
  gDateTimeLive = true;
  EFI_TIME now = {};
  // When the clock cannot be read, the fields show the date and time last held in gEditedDateTime.
  if (!EFI_ERROR(gRT->GetTime(&now, nullptr))) gEditedDateTime = now;
  // Opening the page while it is already on screen must not record it as its own way back, or
  // Cancel would lead here again. The null test covers the first opening, when both pointers may
  // be null. This has to come before the build, which releases the old page and changes the
  // pointer compared.
  if (gLastShownPageNode != gDateTimePageNode || gDateTimePageNode == nullptr) {
    gPageBefore = gLastShownPageNode;
    gFocusBefore = gFocusItem;
  }
  BuildDateTimePage();
  if (gDateTimePageNode == nullptr) return;
  ShowPageNode(gDateTimePageNode, nullptr);
  TraceTime("Foyer: date and time page shows %04d-%02d-%02d %02d:%02d:%02d\n");
}

void DateTimeCalendarCallback(SetupNodeItem *, void *, UINT32, void *) { OpenDateTimePage(); }

void DateTimeTick(SetupNodeItem *, void *, UINT32, void *) {
  // Once editing has begun, a tick would overwrite what the user typed. A page that is built but
  // no longer in front is left alone too.
  if (!gDateTimeLive || gDateTimePageNode == nullptr || gLastShownPageNode != gDateTimePageNode) return;
  EFI_TIME now = {};
  // A failed reading skips this tick only; the fields keep their values and the next tick tries
  // again.
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) return;
  gEditedDateTime = now;
  RefreshFields();
}

void DateTimeFieldCallback(SetupNodeItem *, void *payload, UINT32, void *) {
  // The argument serves only as a signal and its contents are not read. Starting on one field
  // stops the clock for all six, so the others cannot run on while one is being typed.
  if (payload != nullptr) {
    gDateTimeLive = false;
    return;
  }
  RefreshFields();
}

void DateTimeSave(SetupNodeItem *, void *, UINT32, void *) {
  // The whole structure is written, so the parts without a field, such as the time zone and
  // daylight setting, go back as gEditedDateTime holds them. If no field was touched, the time
  // written is that of the last tick, not of the moment of the press.
  EFI_TIME time = gEditedDateTime;
  if (EFI_ERROR(gRT->SetTime(&time))) {
    TraceTime("Foyer: the clock refused %04d-%02d-%02d %02d:%02d:%02d\n");
    // The box returns to this page, with the values as the user left them.
    ShowMessageBox(Text(EngineString::DateTimeTitle), Text(EngineString::DateTimeNotSet), MessageBoxType::Ok);
    return;
  }
  TraceTime("Foyer: clock set to %04d-%02d-%02d %02d:%02d:%02d\n");
  // Reached only when the clock took the time; a refusal leaves this page and its way back in
  // place.
  ReturnToPageBefore();
}

// Edited values are not undone here; the next opening replaces them with the clock's time, if it
// can be read.
void DateTimeCancel(SetupNodeItem *, void *, UINT32, void *) { ReturnToPageBefore(); }
