// The hardware monitor on the frame's right: groups of a header and
// cells of a label over a value, paired two to a line (a group's odd last
// cell spans the line). One value string changes per tick of the panel;
// the panel redraws once all have had their turn.
#pragma once

#include <span>

#include "ui/runtime/setup/setup_node.h"

struct MonitorCell {
  UINT32 Item = 0;  // the system-information item shown
  UINT16 LabelId = 0;
  UINT16 ValueId = 0;
  bool Wide = false;  // takes a whole line: its value is too long for half
};
struct MonitorGroup {
  UINT16 TitleId = 0;
  std::span<const MonitorCell> Cells;
};

// A cell's record in its label's and value's items: the string first,
// as every board text record.
struct MonitorCellData {
  UINT16 StringId = 0;
  UINT16 Reserved = 0;
  UINT32 Item = 0;
};
static_assert(sizeof(MonitorCellData) <= sizeof(SetupNodeItem::BoardData));

// The board's groups: CPU, memory and voltages.
std::span<const MonitorGroup> MonitorGroups();

// Appends the groups to the monitor list (a divider between two groups
// that have cells; an empty group adds nothing) and lays the list out.
void AppendMonitorGroups(SetupNode *list, std::span<const MonitorGroup> groups);
void BuildHardwareMonitorList();

// The source of the values: *text replaced by a pool text of the
// information item (left alone when there is none). The board's
// information texts unless replaced.
using MonitorTextSource = EFI_STATUS (*)(UINT32 item, CHAR16 **text);
extern MonitorTextSource gMonitorTextSource;

// One tick of the panel (nothing while the core pointer reports itself
// busy); returns 0.
UINTN RefreshHardwareMonitorPanel();
// Where the refresh stands (the row of the next tick).
UINT32 MonitorRefreshRow();
void ResetMonitorRefresh();
