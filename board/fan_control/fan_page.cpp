// The page keeps its state in FanPageState and shows it: after each
// operation every control takes the state FanPageControls gives it.
#include "board/fan_control/fan_page.h"

#include "board/advanced_mode/frame_buttons.h"
#include "board/easy_mode/easy_mode.h"
#include "board/fan_control/fan_chart_view.h"
#include "board/fan_control/fan_data.h"
#include "board/fan_control/fan_page_rows.h"
#include "board/fan_control/fan_page_state.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/fan_control.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/page_table.h"

// Roots of the two trees this page builds, null while there is none. FreeTree clears them when the
// trees go, and ShowFanControlPage compares them with the page last shown.
SetupNode *gFanPageNode = nullptr;
SetupNode *gChassisGroupPopupNode = nullptr;

namespace {

namespace node = fan_node;
using F = ValueFormat;
using T = WidgetType;

// Outlives the node trees: they are freed and built anew on each opening, while this is filled
// again by Load.
FanPageState gPage;
// The page the fan page goes back to.
SetupNode *gReturnPage = nullptr;
// The item that had the focus there, so that leaving the fan page can restore it.
SetupNodeItem *gReturnItem = nullptr;

// Declared ahead because the constant tables below name these handlers.
void OptimizeAllFans(SetupNodeItem *, void *, UINT32, void *);
void FanButtonCallback(SetupNodeItem *, void *, UINT32, void *);
void ToggleFanKind(SetupNodeItem *, void *, UINT32, void *);
void SelectFanMode(SetupNodeItem *, void *, UINT32, void *);
void ToggleFanOff(SetupNodeItem *, void *, UINT32, void *);
void UndoFanCurve(SetupNodeItem *, void *, UINT32, void *);
void ApplyAllFans(SetupNodeItem *, void *, UINT32, void *);
void ApplyFan(SetupNodeItem *, void *, UINT32, void *);
void ExitFanPage(SetupNodeItem *, void *, UINT32, void *);
void FanChartEvent(SetupNodeItem *, void *, UINT32, void *);
void ToggleChassisCheck(SetupNodeItem *, void *, UINT32, void *);
void ToggleApplyAllChassis(SetupNodeItem *, void *, UINT32, void *);
void ChassisGroupOk(SetupNodeItem *, void *, UINT32, void *);
void ChassisGroupCancel(SetupNodeItem *, void *, UINT32, void *);

constexpr UINT16 S(EngineString id) { return static_cast<UINT16>(id); }

// Own ids of the rows that others name as their parent.
enum Own : UINT32 {
  // Children refer to these ids in their parent column, so a changed id has to change for the
  // whole group.
  kRootRow = 0xA000,
  kFanPanelRow = 0xA005,
  kFanListRow = 0xA006,
  kSwitchPanelRow = 0xA00B,
  kChartsRow = 0xA00D,
  kControlsRow = 0xA00E,
  kModeBarRow = 0xA00F,
  kButtonBarRow = 0xA018,
  // The fan's index is added, giving 0xA040 to 0xA044 for the five charts.
  kChartRow = 0xA040,  // one a fan
  // Shared by the rows without children, since nothing refers to them.
  kLeafRow = 0xA0FF,
};

// Builds a row that has no children. A text of 0 means no string, and the value format follows
// from that.
constexpr PageTableRow Leaf(ItemHandler handler, UINT16 text, T type, UINT32 parent, INT32 key) {
  return {handler, text, text != 0 ? F::Text : F::None, type, parent, kLeafRow, key};
}

// Each parent stands before the rows that name it, and parent 0 marks the root. The five handle
// buttons of a chart hang below that chart's own row. The mode buttons stand in display order;
// their place is not the mode number, which is looked up through kModeButtonOf.
constexpr PageTableRow kPageRows[] = {
    {nullptr, 0, F::None, T::PageContainer, 0, kRootRow, node::kRoot},
    Leaf(nullptr, 0, T::Picture, kRootRow, node::kBackground),
    Leaf(nullptr, 0, T::Picture, kRootRow, node::kHeaderA),
    Leaf(nullptr, 0, T::Picture, kRootRow, node::kHeaderB),
    Leaf(nullptr, S(EngineString::FanPageTitle), T::StaticText, kRootRow, node::kTitle),
    Leaf(nullptr, S(EngineString::FanPageHelp), T::StaticText, kRootRow, node::kHelp),
    {nullptr, 0, F::None, T::PageContainer, kRootRow, kFanPanelRow, node::kFanPanel},
    Leaf(OptimizeAllFans, S(EngineString::FanOptimizeAll), T::TextButton, kFanPanelRow, node::kOptimizeAll),
    Leaf(nullptr, 0, T::Divider, kFanPanelRow, node::kFanDivider),
    {nullptr, 0, F::None, T::VerticalListContainer, kFanPanelRow, kFanListRow, node::kFanList},
    Leaf(FanButtonCallback, S(EngineString::FanLabelCpu), T::TextButton, kFanListRow, node::kFirstFanButton + 0),
    Leaf(FanButtonCallback, S(EngineString::FanLabelCha1), T::TextButton, kFanListRow, node::kFirstFanButton + 1),
    Leaf(FanButtonCallback, S(EngineString::FanLabelCha2), T::TextButton, kFanListRow, node::kFirstFanButton + 2),
    Leaf(FanButtonCallback, S(EngineString::FanLabelCha3), T::TextButton, kFanListRow, node::kFirstFanButton + 3),
    Leaf(FanButtonCallback, S(EngineString::FanLabelPump), T::TextButton, kFanListRow, node::kFirstFanButton + 4),
    {nullptr, 0, F::None, T::PageContainer, kRootRow, kSwitchPanelRow, node::kSwitchPanel},
    Leaf(ToggleFanKind, 0, T::ToggleSwitch, kSwitchPanelRow, node::kSwitch),
    {nullptr, 0, F::None, T::PageContainer, kRootRow, kChartsRow, node::kCharts},
    {FanChartEvent, 0, F::None, T::FanCurveContainer, kChartsRow, kChartRow + 0, node::ChartKey(0)},
    Leaf(nullptr, 0, T::TextButton, kChartRow + 0, node::HandleKey(0, 0)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 0, node::HandleKey(0, 1)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 0, node::HandleKey(0, 2)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 0, node::HandleKey(0, 3)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 0, node::HandleKey(0, 4)),
    {FanChartEvent, 0, F::None, T::FanCurveContainer, kChartsRow, kChartRow + 1, node::ChartKey(1)},
    Leaf(nullptr, 0, T::TextButton, kChartRow + 1, node::HandleKey(1, 0)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 1, node::HandleKey(1, 1)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 1, node::HandleKey(1, 2)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 1, node::HandleKey(1, 3)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 1, node::HandleKey(1, 4)),
    {FanChartEvent, 0, F::None, T::FanCurveContainer, kChartsRow, kChartRow + 2, node::ChartKey(2)},
    Leaf(nullptr, 0, T::TextButton, kChartRow + 2, node::HandleKey(2, 0)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 2, node::HandleKey(2, 1)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 2, node::HandleKey(2, 2)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 2, node::HandleKey(2, 3)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 2, node::HandleKey(2, 4)),
    {FanChartEvent, 0, F::None, T::FanCurveContainer, kChartsRow, kChartRow + 3, node::ChartKey(3)},
    Leaf(nullptr, 0, T::TextButton, kChartRow + 3, node::HandleKey(3, 0)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 3, node::HandleKey(3, 1)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 3, node::HandleKey(3, 2)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 3, node::HandleKey(3, 3)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 3, node::HandleKey(3, 4)),
    {FanChartEvent, 0, F::None, T::FanCurveContainer, kChartsRow, kChartRow + 4, node::ChartKey(4)},
    Leaf(nullptr, 0, T::TextButton, kChartRow + 4, node::HandleKey(4, 0)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 4, node::HandleKey(4, 1)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 4, node::HandleKey(4, 2)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 4, node::HandleKey(4, 3)),
    Leaf(nullptr, 0, T::TextButton, kChartRow + 4, node::HandleKey(4, 4)),
    {nullptr, 0, F::None, T::PageContainer, kRootRow, kControlsRow, node::kControls},
    {nullptr, 0, F::None, T::PageContainer, kControlsRow, kModeBarRow, node::kModeBar},
    Leaf(nullptr, 0, T::Picture, kModeBarRow, node::kModeBarPicture),
    Leaf(SelectFanMode, S(EngineString::FanModeStandard), T::TextButton, kModeBarRow, node::kFirstModeButton + 0),
    Leaf(SelectFanMode, S(EngineString::FanModeSilent), T::TextButton, kModeBarRow, node::kFirstModeButton + 1),
    Leaf(SelectFanMode, S(EngineString::FanModeTurbo), T::TextButton, kModeBarRow, node::kFirstModeButton + 2),
    Leaf(SelectFanMode, S(EngineString::FanModeFullSpeed), T::TextButton, kModeBarRow, node::kFirstModeButton + 3),
    Leaf(SelectFanMode, S(EngineString::FanModeManual), T::TextButton, kModeBarRow, node::kFirstModeButton + 4),
    Leaf(ToggleFanOff, 0, T::ToggleSwitch, kModeBarRow, node::kFanOffCheck),
    Leaf(nullptr, S(EngineString::FanOff), T::StaticText, kModeBarRow, node::kFanOffText),
    {nullptr, 0, F::None, T::PageContainer, kControlsRow, kButtonBarRow, node::kButtonBar},
    Leaf(UndoFanCurve, S(EngineString::FanUndo), T::TextButton, kButtonBarRow, node::kUndo),
    Leaf(ApplyAllFans, S(EngineString::FanApplyAll), T::TextButton, kButtonBarRow, node::kApplyAll),
    Leaf(ApplyFan, S(EngineString::FanApply), T::TextButton, kButtonBarRow, node::kApply),
    Leaf(ExitFanPage, S(EngineString::FanExit), T::TextButton, kButtonBarRow, node::kExit),
};

// Parent ids of the popup's rows, used in the same way as those of the page.
enum PopupOwn : UINT32 {
  kPopupRootRow = 0xA01B,
  kChassisRow1 = 0xA021,
  kChassisRow2 = 0xA024,
  kChassisRow3 = 0xA027,
  kApplyAllRowOwn = 0xA033,
  kPopupButtonsRow = 0xA036,
};

// Each chassis row takes three keys in a run: container, switch, label. SyncPopup and
// ToggleChassisCheck calculate with this step of three, so the keys must keep it.
constexpr PageTableRow kPopupRows[] = {
    {nullptr, 0, F::None, T::PopupPageContainer, 0, kPopupRootRow, node::kPopupRoot},
    Leaf(nullptr, S(EngineString::ChassisGroupTitle), T::StaticText, kPopupRootRow, node::kPopupTitle),
    Leaf(nullptr, 0, T::Divider, kPopupRootRow, node::kPopupDivider),
    {nullptr, 0, F::None, T::PageContainer, kPopupRootRow, kChassisRow1, node::kFirstChassisRow},
    Leaf(ToggleChassisCheck, 0, T::ToggleSwitch, kChassisRow1, node::kFirstChassisRow + 1),
    Leaf(nullptr, S(EngineString::ChassisGroup1), T::StaticText, kChassisRow1, node::kFirstChassisRow + 2),
    {nullptr, 0, F::None, T::PageContainer, kPopupRootRow, kChassisRow2, node::kFirstChassisRow + 3},
    Leaf(ToggleChassisCheck, 0, T::ToggleSwitch, kChassisRow2, node::kFirstChassisRow + 4),
    Leaf(nullptr, S(EngineString::ChassisGroup2), T::StaticText, kChassisRow2, node::kFirstChassisRow + 5),
    {nullptr, 0, F::None, T::PageContainer, kPopupRootRow, kChassisRow3, node::kFirstChassisRow + 6},
    Leaf(ToggleChassisCheck, 0, T::ToggleSwitch, kChassisRow3, node::kFirstChassisRow + 7),
    Leaf(nullptr, S(EngineString::ChassisGroup3), T::StaticText, kChassisRow3, node::kFirstChassisRow + 8),
    {nullptr, 0, F::None, T::PageContainer, kPopupRootRow, kApplyAllRowOwn, node::kApplyAllRow},
    Leaf(ToggleApplyAllChassis, 0, T::ToggleSwitch, kApplyAllRowOwn, node::kApplyAllCheck),
    Leaf(nullptr, S(EngineString::ChassisGroupAll), T::StaticText, kApplyAllRowOwn, node::kApplyAllText),
    {nullptr, 0, F::None, T::PageContainer, kPopupRootRow, kPopupButtonsRow, node::kPopupButtons},
    Leaf(ChassisGroupOk, S(EngineString::Ok), T::TextButton, kPopupButtonsRow, node::kPopupOk),
    Leaf(ChassisGroupCancel, S(EngineString::Cancel), T::TextButton, kPopupButtonsRow, node::kPopupCancel),
};

// The order of the tests matters. Switch rows carry no string, so their type has to be tested
// before the string, or they would count as static. A chart also has no string and is static in
// spite of its handler.
UINT32 KindOf(const PageTableRow &row) {
  if (row.ParentId == 0) return kPageRootKind;
  if (row.Type == T::ToggleSwitch) return item_kind::kBoardNothing;
  if (row.StringId == 0) return item_kind::kBoardStatic;
  return row.Handler != nullptr ? item_kind::kBoardButton : item_kind::kBoardLabel;
}

// Accepts a null root, so callers can look up keys while no tree is built.
SetupNode *Find(SetupNode *root, INT32 key) { return root != nullptr ? FindNodeById(root, key) : nullptr; }
// Finds the key of the node an event's item belongs to; 0 means that it was not found in this
// tree.
INT32 KeyOf(SetupNode *root, const SetupNodeItem *item) {
  SetupNode *found = root != nullptr && item != nullptr ? FindNodeByControl(item, root) : nullptr;
  return found != nullptr ? found->NodeId : 0;
}

// Writes the state into the item first, then lets the widget follow it. A key without a node or
// item is skipped.
void SetState(SetupNode *root, INT32 key, ItemState state) {
  SetupNode *n = Find(root, key);
  if (n == nullptr || n->Item == nullptr) return;
  n->Item->State = state;
  SyncNodeState(n);
}
ItemState Usable(bool usable) { return usable ? ItemState::Normal : ItemState::Greyed; }
// Hidden wins over the other state: a control that is both greyed and not shown stays hidden.
ItemState Shown(bool shown, ItemState otherwise = ItemState::Normal) { return shown ? otherwise : ItemState::Hidden; }

void SetSwitch(SetupNode *root, INT32 key, bool on) { SetSwitchValue(Find(root, key), on); }

// Does nothing when the node has no view.
void Focus(SetupNode *root, INT32 key) {
  SetupNode *n = Find(root, key);
  CView *view = n != nullptr ? NodeView(*n) : nullptr;
  if (view != nullptr) GetEventLoop()->BroadcastSetFocus(view);
}

// The chart shown draws the fan's curve of its mode; a manual curve where
// its handles are.
void ShowCharts() {
  for (UINTN i = 0; i < kFanPageFans; ++i) {
    // The count is tested as well as the index, so no chart shows when there are fewer fans than
    // the current index needs.
    const bool current = i < gPage.ChartCount() && i == gPage.CurrentIndex();
    // The charts of all the other fans are hidden; drawing is done for the current one alone.
    SetState(gFanPageNode, node::ChartKey(static_cast<INT32>(i)), Shown(current));
    SetupNode *n = Find(gFanPageNode, node::ChartKey(static_cast<INT32>(i)));
    if (!current) continue;
    DrawFanChart(n, gPage.Chart(i));
    const FanChartState &chart = gPage.Chart(i);
    DebugTrace(0, "Foyer: fan %d curve of mode %d, point 2 at %d,%d\n", chart.Row->FanId, chart.Mode, chart.Live[2],
               chart.Live[kFanCurvePoints + 2]);
  }
}

// Pushes the state from gPage to the widgets and never reads anything back. Handlers therefore
// change gPage first and call this afterwards; what the user dragged has to be fetched by
// ReadCurrentChart before that.
void SyncControls() {
  SetupNode *root = gFanPageNode;
  if (root == nullptr) return;
  const FanPageControls &c = gPage.Controls();
  const ItemState other = Usable(!c.Greyed);
  // Exactly one of the two header pictures is shown, depending on whether the page is greyed.
  SetState(root, node::kHeaderA, Shown(!c.Greyed));
  SetState(root, node::kHeaderB, Shown(c.Greyed));
  SetState(root, node::kOptimizeAll, other);
  SetState(root, node::kSwitchPanel, Shown(c.SwitchShown));
  SetState(root, node::kSwitch, Shown(c.SwitchShown, other));
  SetSwitch(root, node::kSwitch, c.SwitchOn);
  SetState(root, node::kModeBar, Shown(c.ModeBarShown));
  for (INT32 i = 0; i < static_cast<INT32>(kFanModes); ++i)
    SetState(root, node::kFirstModeButton + i, Shown(c.ModeBarShown, other));
  // Three cases in order: hidden without the option or the mode bar, greyed with the whole page,
  // and otherwise usable or greyed by FanOffUsable.
  const ItemState fanOff =
      Shown(c.FanOffShown && c.ModeBarShown, c.Greyed ? ItemState::Greyed : Usable(c.FanOffUsable));
  SetState(root, node::kFanOffCheck, fanOff);
  SetState(root, node::kFanOffText, Shown(c.FanOffShown && c.ModeBarShown));
  SetSwitch(root, node::kFanOffCheck, c.FanOffChecked);
  SetState(root, node::kUndo, c.Greyed ? ItemState::Greyed : Usable(c.UndoApplyEnabled));
  // Unlike undo, apply can also be offered when there is no edited curve to take back.
  SetState(root, node::kApply, c.Greyed ? ItemState::Greyed : Usable(c.UndoApplyEnabled || c.ApplyOffered));
  SetState(root, node::kApplyAll, Shown(c.ApplyAllShown, other));
  SetState(root, node::kExit, other);
  // Comes last, since drawing a chart also brings its view to the front.
  ShowCharts();
}

// The handles where the user left them.
void ReadCurrentChart() {
  // Changes the state only in the manual mode, as ReadFanChart leaves the other modes alone.
  if (gPage.Current() == nullptr) return;
  ReadFanChart(Find(gFanPageNode, node::ChartKey(static_cast<INT32>(gPage.CurrentIndex()))), *gPage.Current());
}

// A mode outside the known range, or a hidden mode bar, leaves the focus where it is.
void FocusModeButton() {
  const UINT32 mode = gPage.Controls().FocusedMode;
  if (mode < kFanModes && gPage.Controls().ModeBarShown) Focus(gFanPageNode, kModeButtonOf[mode]);
}

// Takes the address of the root so that it can be cleared. The widgets are released first because
// they are reached through the nodes.
void FreeTree(SetupNode **tree) {
  if (*tree == nullptr) return;
  ReleaseNodeWidgets(*tree);
  FreeNodeTree(*tree);
  *tree = nullptr;
}

// The event loop is reset and its hover cleared while the views still exist; the trees are freed
// after that. A handler that gets here through ShowFanControlPage must not touch nodes of the old
// trees afterwards.
void ReleasePages() {
  GetEventLoop()->BroadcastReset();
  GetEventLoop()->BroadcastClearHover();
  FreeTree(&gChassisGroupPopupNode);
  FreeTree(&gFanPageNode);
}

// The table must yield exactly one root; any other count is a failure and gives null.
SetupNode *BuildTree(std::span<const PageTableRow> rows, std::span<const LayoutRow> layout) {
  SetupNode *root = nullptr;
  if (BuildPageTable(rows, KindOf, layout, {&root, 1}) != 1) return nullptr;
  if (root != nullptr) root->HasCallback = true;
  return root;
}

// The fan index of a fan button, or kFanPageFans.
UINTN FanOfButton(const SetupNodeItem *item) {
  // Keys of the fan buttons run on from kFirstFanButton, so the difference is the fan's index.
  const INT32 key = KeyOf(gFanPageNode, item) - node::kFirstFanButton;
  return key >= 0 && key < static_cast<INT32>(kFanPageFans) ? static_cast<UINTN>(key) : kFanPageFans;
}

void OptimizeAllFans(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  EFI_HANDLE handle = nullptr;
  // The install is the request itself: it carries no interface, and drivers registered for this
  // protocol are notified by it.
  const EFI_STATUS status =
      gBS->InstallProtocolInterface(&handle, &gFanOptimizeRequestProtocolGuid, EFI_NATIVE_INTERFACE, nullptr);
  DebugTrace(0, "Foyer: fan optimisation asked: %r\n", status);
  // Rebuilds the records from the variables whether or not the install succeeded, and has to come
  // before Reload so that the page takes the new data.
  InitZephyData();
  gPage.Reload();
  SyncControls();
  FocusModeButton();
}

void FanButtonCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  const UINTN fan = FanOfButton(item);
  if (fan == kFanPageFans) return;
  switch (EventCodeOf(event)) {
    case WidgetEvent::Activate:
      gPage.ShowFan(fan);
      SyncControls();
      FocusModeButton();
      return;
    case WidgetEvent::FocusGained:
      // Focus changes only update the state and the controls. Calling FocusModeButton here would
      // take the focus off the button that has just received it.
      gPage.SetFanButtonFocus(true);
      break;
    case WidgetEvent::FocusLost:
      gPage.SetFanButtonFocus(false);
      break;
    default:
      return;
  }
  SyncControls();
}

void ToggleFanKind(SetupNodeItem *, void *payload, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // On means PWM. A payload gives the wanted value in its first byte; without one the switch flips
  // from what is shown.
  const bool pwm = payload != nullptr ? *static_cast<const UINT8 *>(payload) != 0 : !gPage.Controls().SwitchOn;
  gPage.SetOutputKind(pwm);
  SyncControls();
}

void SelectFanMode(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  const INT32 key = KeyOf(gFanPageNode, item);
  // Searches the button's key among the modes; without a match the mode stays as it is.
  for (UINT32 mode = 0; mode < kFanModes; ++mode)
    if (kModeButtonOf[mode] == key) gPage.SelectMode(mode);
  SyncControls();
}

void ToggleFanOff(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // The state decides what the toggle does; the switch then shows the result through SyncControls.
  gPage.ToggleFanOff();
  SyncControls();
}

void UndoFanCurve(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  gPage.Undo();
  SyncControls();
  // Puts the focus on a mode button again after the controls have changed.
  FocusModeButton();
}

void ApplyFan(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // Has to precede Apply, so that the curve applied is the one the handles show now.
  ReadCurrentChart();
  gPage.Apply();
  SyncControls();
  FocusModeButton();
}

void SyncPopup() {
  for (UINTN i = 0; i < kChassisRows; ++i) {
    // Follows the key pattern of the popup table: row 2 gives kFirstChassisRow + 7, its switch.
    const INT32 check = node::kFirstChassisRow + 3 * static_cast<INT32>(i) + 1;
    SetSwitch(gChassisGroupPopupNode, check, gPage.Chassis(i).Checked);
    // The row the request came from is greyed, so the user cannot change its check.
    SetState(gChassisGroupPopupNode, check, Usable(!gPage.Chassis(i).Origin));
  }
  SetSwitch(gChassisGroupPopupNode, node::kApplyAllCheck, gPage.ApplyAllChassisChecked());
}

void ApplyAllFans(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // True asks for the chassis popup. The controls are synced in both cases, as the state may have
  // changed.
  const bool popup = gPage.ApplyAll();
  SyncControls();
  if (!popup) {
    FocusModeButton();
    return;
  }
  // A popup left from an earlier request is freed before the pointer is overwritten.
  FreeTree(&gChassisGroupPopupNode);
  gChassisGroupPopupNode = BuildTree(kPopupRows, ChassisPopupLayout());
  if (gChassisGroupPopupNode == nullptr) return;
  SetupNode *ok = Find(gChassisGroupPopupNode, node::kPopupOk);
  ShowPageNode(gChassisGroupPopupNode, ok != nullptr ? ok->Item : nullptr);
  // Follows ShowPageNode because a switch takes a value only when its node has a widget.
  SyncPopup();
}

void ToggleChassisCheck(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // Reverses the key pattern: the switch at kFirstChassisRow + 4 gives (4 - 1) / 3 = 1, the second
  // row.
  const INT32 row = (KeyOf(gChassisGroupPopupNode, item) - node::kFirstChassisRow - 1) / 3;
  if (row >= 0 && row < static_cast<INT32>(kChassisRows)) gPage.ToggleChassisCheck(static_cast<UINTN>(row));
  SyncPopup();
}

void ToggleApplyAllChassis(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  gPage.ToggleApplyAllChassis();
  // The whole popup is synced, because this one switch can affect the checks of the rows.
  SyncPopup();
}

void ReturnToPreviousPage() {
  // Falls back to the current form page, and below to the current focus item, when no return place
  // was recorded.
  SetupNode *page = gReturnPage != nullptr ? gReturnPage : gCurrentFormPageNode;
  MarkNodeForUpdate(page);
  ShowPageNode(page, gReturnItem != nullptr ? gReturnItem : gFocusItem);
}

void ChassisGroupCancel(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // Goes by way of the previous page, so that the popup is no longer on show when
  // ShowFanControlPage frees its tree.
  ReturnToPreviousPage();
  ShowFanControlPage();
}

void ChassisGroupOk(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // Must come before the page is reopened, which rebuilds the fan data and loads the page state
  // anew.
  gPage.ApplyChassisGroup();
  ReturnToPreviousPage();
  ShowFanControlPage();
}

// A handle was dropped.
void FanChartEvent(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // The live points have to be read before HandlesMoved works on the state.
  ReadCurrentChart();
  gPage.HandlesMoved();
  SyncControls();
}

void ExitFanPage(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  // Both trees stay allocated here; the next ShowFanControlPage frees them.
  ReturnToPreviousPage();
}

// The tooltip under the pointer, kept on the page layer.
constexpr INT32 kTooltipWidth = 115;
constexpr INT32 kTooltipHeight = 25;
// The offset below the pointer plus the tooltip's height: 32 + 25 = 57.
constexpr INT32 kTooltipRoomY = 57;
constexpr INT32 kTooltipBelow = 32;

// Shows the shared tooltip of the root controller and does nothing when it or the page layer has
// no view.
void ShowFanTooltip() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = tooltip != nullptr ? tooltip->GetView() : nullptr;
  CView *layer = GetPageLayerView();
  if (view == nullptr || layer == nullptr) return;
  const auto px = static_cast<INT32>(GetEventLoop()->PointerX);
  const auto py = static_cast<INT32>(GetEventLoop()->PointerY);
  // Moves and fills the tooltip only where it fits. On a layer 600 high the pointer may be at y =
  // 542 at most, since 542 + 57 is 599. Nearer the edge it keeps its last place and text and is
  // still brought to the front.
  if (px + kTooltipWidth < layer->GetWidth() && py + kTooltipRoomY < layer->GetHeight()) {
    PoolPtr<CHAR16> text(
        GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FanButtonTooltip), nullptr));
    view->SetX(px);
    view->SetY(py + kTooltipBelow);
    view->SetWidth(kTooltipWidth);
    view->SetHeight(kTooltipHeight);
    view->SetVisible(true);
    if (text) tooltip->SetTextAndFit(text.get());
  }
  view->BringToFront();
}

// Hides the tooltip by sending it behind the other views; its visible flag stays set.
void HideFanTooltip() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = tooltip != nullptr ? tooltip->GetView() : nullptr;
  if (view == nullptr) return;
  view->SendToBack();
  view->MarkDirty();
}

// The null test matters: without it, two null pointers would compare equal and pass for the
// advanced root.
bool OnAdvancedRoot() { return gRefreshPageNode != nullptr && gLastShownPageNode == gRefreshPageNode; }

}  // namespace

// Opens the page or builds it again. The order is fixed: note where to return, free the old trees,
// rebuild the fan data, build the tree, load the state, show the page and only then sync the
// controls.
void ShowFanControlPage() {
  // Reopening from the fan page or its popup keeps the earlier return place; otherwise leaving
  // would lead back to a tree that has been freed. The test must run before ReleasePages clears
  // both pointers.
  if (gLastShownPageNode != gFanPageNode && gLastShownPageNode != gChassisGroupPopupNode) {
    gReturnPage = gLastShownPageNode;
    gReturnItem = gFocusItem;
  }
  ReleasePages();
  InitZephyData();
  gFanPageNode = BuildTree(kPageRows, FanPageLayout());
  // On failure the page that was shown stays, and both tree pointers are null.
  if (gFanPageNode == nullptr) return;
  gPage.Load();
  SetupNode *first = Find(gFanPageNode, node::kFirstFanButton);
  // The switches and charts need their widgets before SyncControls can give them values.
  ShowPageNode(gFanPageNode, first != nullptr ? first->Item : nullptr);
  SyncControls();
  FocusModeButton();
  DebugTrace(0, "Foyer: fan control page shows %d fans\n", gPage.ChartCount());
}

// Handler of the control that opens the page: the pointer's coming and going drives the tooltip,
// and activation opens the page.
void OpenFanControlPage(SetupNodeItem *, void *, UINT32, void *event) {
  switch (EventCodeOf(event)) {
    case WidgetEvent::PointerEntered:
      ShowFanTooltip();
      break;
    case WidgetEvent::PointerLeft:
      HideFanTooltip();
      break;
    case WidgetEvent::Activate:
      // Hidden first, so that the tooltip does not stay above the new page.
      HideFanTooltip();
      ShowFanControlPage();
      break;
    default:
      break;
  }
}

void FanPageHotKey(void *, void *, void *) {
  // On other pages the key does nothing.
  if (OnAdvancedRoot() || LumoModePageShown()) ShowFanControlPage();
}
