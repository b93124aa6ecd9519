/*
 * Builds the monitor's node tree from constant tables and keeps its values current, one reading
 * per tick. The cells name string ids, not values: a refresh rewrites the string behind an id in
 * the HII package, and the nodes pick it up when the panel is next synced. The cell tables decide
 * what is shown and kRefreshRows what is read, so a new cell needs a row in both to stay current.
 * gRefreshRow carries the position from one tick to the next.
 */
#include "board/advanced_mode/monitor_panel.h"

#include <new>

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/hii_set_string.h"
#include "board/system_info/system_info.h"
#include "engine/core/setup_engine_entry.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"

namespace {

EFI_STATUS SystemInfoText(UINT32 item, CHAR16 **text) {
  return GetSystemInfoString(static_cast<SystemInfoItem>(item), text, nullptr);
}

}  // namespace

// Can be swapped for another source. With null no value is written, though the rows still advance
// and the panel is still redrawn.
MonitorTextSource gMonitorTextSource = SystemInfoText;

namespace {

namespace node = advanced_node;

// Information items of the system-information texts.
enum class Info : UINT32 {
  // These numbers go into the records of the label and value nodes only; the refresh uses the
  // SystemInfoItem numbers in kRefreshRows.
  CpuFrequency = 0,
  BaseClock = 1,
  Ratio = 2,
  CoreVoltage = 3,
  CpuTemperature = 4,
  MemoryFrequency = 7,
  MemoryVoltage = 8,
  MemoryCapacity = 10,
  Rail12V = 11,
  Rail5V = 12,
  Rail3V3 = 13,
};
constexpr UINT32 I(Info info) { return static_cast<UINT32>(info); }
using E = EngineString;
constexpr UINT16 S(EngineString id) { return static_cast<UINT16>(id); }
constexpr UINT32 T(SystemInfoItem item) { return static_cast<UINT32>(item); }

// Frequency and temperature share a line, the wide base clock takes the next, and core voltage and
// ratio share the third. The order matters: the wide cell must come after an even number of halves
// to leave no gap.
constexpr MonitorCell kCpuCells[] = {
    {I(Info::CpuFrequency), S(E::MonitorCpuFrequency), S(E::MonitorCpuFrequencyValue)},
    {I(Info::CpuTemperature), S(E::MonitorCpuTemperature), S(E::MonitorCpuTemperatureValue)},
    {I(Info::BaseClock), S(E::MonitorBclk), S(E::MonitorBclkValue), true},  // "100.0000 MHz"
    {I(Info::CoreVoltage), S(E::MonitorCoreVoltage), S(E::MonitorCoreVoltageValue)},
    {I(Info::Ratio), S(E::MonitorRatio), S(E::MonitorRatioValue)},
};
// Three halves: frequency and voltage pair up, and the capacity, as the odd last one, spans its
// line.
constexpr MonitorCell kMemoryCells[] = {
    {I(Info::MemoryFrequency), S(E::MonitorMemoryFrequency), S(E::MonitorMemoryFrequencyValue)},
    {I(Info::MemoryVoltage), S(E::MonitorMemoryVoltage), S(E::MonitorMemoryVoltageValue)},
    {I(Info::MemoryCapacity), S(E::MonitorMemoryCapacity), S(E::MonitorMemoryCapacityValue)}};
constexpr MonitorCell kVoltageCells[] = {{I(Info::Rail12V), S(E::Monitor12v), S(E::Monitor12vValue)},
                                         {I(Info::Rail5V), S(E::Monitor5v), S(E::Monitor5vValue)},
                                         {I(Info::Rail3V3), S(E::Monitor3v3), S(E::Monitor3v3Value)}};
constexpr MonitorGroup kGroups[] = {
    {S(E::MonitorCpu), kCpuCells}, {S(E::MonitorMemory), kMemoryCells}, {S(E::MonitorVoltage), kVoltageCells}};

// The refresh order, one row per tick, with the items of the texts
// service. The row of strings 212 and 214 is refreshed though no cell
// shows it.
constexpr MonitorCell kRefreshRows[] = {
    {T(SystemInfoItem::CpuTemperature), S(E::MonitorCpuTemperature), S(E::MonitorCpuTemperatureValue)},
    {T(SystemInfoItem::BaseClock), S(E::MonitorBclk), S(E::MonitorBclkValue)},
    {T(SystemInfoItem::CoreVoltage), S(E::MonitorCoreVoltage), S(E::MonitorCoreVoltageValue)},
    {T(SystemInfoItem::CoreRatio), S(E::MonitorRatio), S(E::MonitorRatioValue)},
    {T(SystemInfoItem::CpuFrequency), S(E::MonitorCpuFrequency), S(E::MonitorCpuFrequencyValue)},
    {T(SystemInfoItem::MemoryFrequency), S(E::MonitorMemoryFrequency), S(E::MonitorMemoryFrequencyValue)},
    {T(SystemInfoItem::MemoryVoltage), S(E::MonitorMemoryVoltage), S(E::MonitorMemoryVoltageValue)},
    {T(SystemInfoItem::ChannelVoltage), S(E::MonitorMemoryVoltageSecond), S(E::MonitorMemoryVoltageSecondValue)},
    {T(SystemInfoItem::MemoryCapacity), S(E::MonitorMemoryCapacity), S(E::MonitorMemoryCapacityValue)},
    {T(SystemInfoItem::Rail12V), S(E::Monitor12v), S(E::Monitor12vValue)},
    {T(SystemInfoItem::Rail5V), S(E::Monitor5v), S(E::Monitor5vValue)},
    {T(SystemInfoItem::Rail3V3), S(E::Monitor3v3), S(E::Monitor3v3Value)},
};
constexpr UINT32 kRefreshRowCount = sizeof(kRefreshRows) / sizeof(kRefreshRows[0]);

// May equal kRefreshRowCount between ticks, which means that the round is complete and the redraw
// is due on the next tick.
UINT32 gRefreshRow = 0;

// A string id makes a text label; 0 makes a node without text, as used for containers and
// dividers.
SetupNode *NewMonitorNode(WidgetType type, INT32 nodeId, UINT16 stringId, UINT32 item) {
  SetupNode *n = NewItemNode(ItemTag::Board, stringId != 0 ? item_kind::kBoardLabel : item_kind::kBoardNothing);
  if (n == nullptr) return nullptr;
  SetupNodeItem *data = n->Item;
  const MonitorCellData record{stringId, 0, item};
  CopyMem(data->BoardData, &record, sizeof(record));
  // The item points at its own BoardData, so the record lives and goes with the item and needs no
  // allocation of its own.
  data->Data = data->BoardData;
  n->TypeCode = type;
  n->NodeId = nodeId;
  n->FormatCode = stringId != 0 ? ValueFormat::Text : ValueFormat::None;
  return n;
}

// False when a node cannot be made. Each container is hung on its parent before its children are
// made, so an early return leaves every finished node reachable from the list.
bool AppendGroup(SetupNode *list, const MonitorGroup &group) {
  SetupNode *header = NewMonitorNode(WidgetType::FlowContainer, node::kMonitorHeader, 0, 0);
  if (header == nullptr) return false;
  AppendChildNode(list, header);
  SetupNode *title = NewMonitorNode(WidgetType::StaticText, node::kMonitorGroupTitle, group.TitleId, 0);
  if (title == nullptr) return false;
  AppendChildNode(header, title);

  // Half cells pair up around the wide ones; an odd one left over at the
  // end spans its line.
  const UINTN count = group.Cells.size();
  UINTN halves = 0;
  // Counted over the whole group beforehand, because the last cell's width depends on how many
  // halves there are.
  for (const MonitorCell &cell : group.Cells) halves += cell.Wide ? 0 : 1;
  for (UINTN i = 0; i < count; ++i) {
    const MonitorCell &cell = group.Cells[i];
    // In the voltage group halves is 3, so the cell at i = 2 becomes wide; in the CPU group halves
    // is 4 and the last cell stays a half.
    const bool wide = cell.Wide || ((halves % 2) == 1 && i == count - 1);
    SetupNode *line =
        NewMonitorNode(WidgetType::FlowContainer, wide ? node::kMonitorWideCell : node::kMonitorCell, 0, 0);
    if (line == nullptr) return false;
    AppendChildNode(list, line);
    SetupNode *label = NewMonitorNode(WidgetType::StaticText, wide ? node::kMonitorWideLabel : node::kMonitorLabel,
                                      cell.LabelId, cell.Item);
    if (label == nullptr) return false;
    AppendChildNode(line, label);
    SetupNode *value = NewMonitorNode(WidgetType::StaticText, wide ? node::kMonitorWideValue : node::kMonitorValue,
                                      cell.ValueId, cell.Item);
    if (value == nullptr) return false;
    AppendChildNode(line, value);
  }
  return true;
}

}  // namespace

// The span refers to a constant table and stays valid for the whole run.
std::span<const MonitorGroup> MonitorGroups() { return kGroups; }

void AppendMonitorGroups(SetupNode *list, std::span<const MonitorGroup> groups) {
  if (list == nullptr) return;
  // Set only once a group with cells is in the list, so no divider comes before the first one.
  // Groups A, empty, B give A, one divider, B.
  bool earlier = false;
  for (const MonitorGroup &group : groups) {
    if (group.Cells.empty()) continue;
    if (earlier) {
      SetupNode *divider = NewMonitorNode(WidgetType::Picture, node::kMonitorDivider, 0, 0);
      if (divider == nullptr) break;
      AppendChildNode(list, divider);
    }
    if (!AppendGroup(list, group)) break;
    earlier = true;
  }
  // Reached after a failed allocation too, so the part of the list that was built still gets its
  // layout.
  ApplyLayoutTable(list, FrameLayout());
}

// Needs the frame's nodes to exist; without the list node nothing is added. The list is not
// emptied first, so a second call on the same frame would add the groups again.
void BuildHardwareMonitorList() { AppendMonitorGroups(FindNodeById(gRefreshPageNode, node::kMonitorList), kGroups); }

UINTN RefreshHardwareMonitorPanel() {
  // While the core's pointer service is busy the readings wait a tick.
  if (PointerServiceBusy()) return 0;
  // Ticks 1 to 12 write rows 0 to 11. Tick 13 goes back to row 0, redraws the panel with the
  // finished round, and then writes row 0 as part of the new one.
  if (gRefreshRow >= kRefreshRowCount) {
    gRefreshRow = 0;
    if (SetupNode *panel = FindNodeById(gRefreshPageNode, node::kMonitorPanel)) {
      RaiseUpdateLevel(panel, UpdateLevel::Content);
      ForEachNode(panel, [](SetupNode *n) { RaiseUpdateLevel(n, UpdateLevel::Content); });
      SyncNodeWidget(panel);
    }
  }
  const MonitorCell &row = kRefreshRows[gRefreshRow];
  if (gMonitorTextSource != nullptr) {
    CHAR16 *text = nullptr;
    // A failed or empty reading keeps the string's old text, and the row still advances, so one
    // silent item does not hold up the others. The reading is passed as an argument to "%s", which
    // keeps a percent sign in it from being taken as a format.
    if (!EFI_ERROR(gMonitorTextSource(row.Item, &text)) && text != nullptr && text[0] != 0)
      HiiSetStringFormatted(gEngineHiiHandle, row.ValueId, u"%s", text);
    // Freed even when the source reported an error but still handed over a text; the HII package
    // keeps its own copy.
    if (text != nullptr) FreePool(text);
  }
  ++gRefreshRow;
  return 0;
}

UINT32 MonitorRefreshRow() { return gRefreshRow; }
// Starts the round over without redrawing; a redraw that was due is dropped with it.
void ResetMonitorRefresh() { gRefreshRow = 0; }
