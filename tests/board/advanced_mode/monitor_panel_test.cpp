// The monitor list: groups pair their cells two to a line, a cell marked
// wide and an odd one left at the end span a line, and an empty group
// leaves neither header nor divider; its ticks read one row each, and
// none while the core pointer is busy.
#include <gtest/gtest.h>

#include <vector>

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/monitor_panel.h"
#include "tests/engine_util/util_machine_test.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"

namespace {

namespace node = advanced_node;

std::vector<INT32> ChildIds(const SetupNode &parent) {
  std::vector<INT32> ids;
  for (SetupNode *child = parent.FirstChild; child != nullptr; child = child->Next) ids.push_back(child->NodeId);
  return ids;
}

void FreeChildren(SetupNode &list) {
  for (SetupNode *child = list.FirstChild; child != nullptr;) {
    SetupNode *next = child->Next;
    FreeNodeTree(child);
    child = next;
  }
}

using MonitorList = UtilMachineTest;

TEST_F(MonitorList, CellsPairUpAndAnOddLastCellSpansTheLine) {
  constexpr MonitorCell five[] = {{0, 198, 199}, {4, 200, 201}, {1, 202, 203}, {3, 204, 205}, {2, 206, 207}};
  constexpr MonitorCell two[] = {{7, 209, 210}, {8, 211, 213}};
  const MonitorGroup groups[] = {{197, five}, {208, {}}, {217, two}};
  SetupNode list;
  AppendMonitorGroups(&list, groups);

  const INT32 H = node::kMonitorHeader, C = node::kMonitorCell, W = node::kMonitorWideCell, D = node::kMonitorDivider;
  EXPECT_EQ(ChildIds(list), (std::vector<INT32>{H, C, C, C, C, W, D, H, C, C}));
  // The label and value of a cell follow its width.
  SetupNode *line = list.FirstChild->Next;
  for (int i = 0; i < 4; ++i, line = line->Next)
    EXPECT_EQ(ChildIds(*line), (std::vector<INT32>{node::kMonitorLabel, node::kMonitorValue})) << i;
  EXPECT_EQ(ChildIds(*line), (std::vector<INT32>{node::kMonitorWideLabel, node::kMonitorWideValue}));
  // Each shows its string and knows its item.
  const auto *value = static_cast<const MonitorCellData *>(line->FirstChild->Next->Item->Data);
  EXPECT_EQ(value->StringId, 207);
  EXPECT_EQ(value->Item, 2u);

  FreeChildren(list);
}

TEST_F(MonitorList, AWideCellTakesItsLineAndTheHalvesPairAroundIt) {
  constexpr MonitorCell five[] = {{0, 198, 199}, {4, 200, 201}, {1, 202, 203, true}, {3, 204, 205}, {2, 206, 207}};
  const MonitorGroup groups[] = {{197, five}};
  SetupNode list;
  AppendMonitorGroups(&list, groups);
  const INT32 H = node::kMonitorHeader, C = node::kMonitorCell, W = node::kMonitorWideCell;
  EXPECT_EQ(ChildIds(list), (std::vector<INT32>{H, C, C, W, C, C}));
  FreeChildren(list);
}

TEST_F(MonitorList, OneRowChangesPerTickAndTheCountWrapsAfterTwelve) {
  ResetMonitorRefresh();
  std::vector<UINT32> asked;
  static std::vector<UINT32> *seen = nullptr;
  seen = &asked;
  const MonitorTextSource saved = gMonitorTextSource;
  gMonitorTextSource = [](UINT32 item, CHAR16 **text) {
    seen->push_back(item);
    return EFI_SUCCESS;  // no text: the value keeps its "N/A"
  };
  for (int tick = 0; tick < 13; ++tick) RefreshHardwareMonitorPanel();
  gMonitorTextSource = saved;
  // The refresh table's order, row 212/214 included, then round again.
  EXPECT_EQ(asked, (std::vector<UINT32>{6, 3, 5, 4, 2, 9, 10, 11, 12, 15, 14, 13, 6}));
  EXPECT_EQ(MonitorRefreshRow(), 1u);
}

BOOLEAN gPointerBusy = TRUE;
BOOLEAN EFIAPI PointerBusy(CORE_POINTER_PROTOCOL *) { return gPointerBusy; }

TEST_F(MonitorList, ABusyPointerHoldsTheTickBack) {
  ResetMonitorRefresh();
  static UINT32 reads = 0;
  reads = 0;
  const MonitorTextSource saved = gMonitorTextSource;
  gMonitorTextSource = [](UINT32, CHAR16 **) {
    ++reads;
    return EFI_SUCCESS;
  };
  CORE_POINTER_PROTOCOL pointer{};
  pointer.IsBusy = PointerBusy;
  CORE_POINTER_PROTOCOL *const savedPointer = gPointerProtocol;
  gPointerProtocol = &pointer;
  gPointerBusy = TRUE;
  RefreshHardwareMonitorPanel();
  RefreshHardwareMonitorPanel();
  EXPECT_EQ(reads, 0u);
  EXPECT_EQ(MonitorRefreshRow(), 0u);
  gPointerBusy = FALSE;
  RefreshHardwareMonitorPanel();
  EXPECT_EQ(reads, 1u);
  EXPECT_EQ(MonitorRefreshRow(), 1u);
  gPointerProtocol = savedPointer;
  gMonitorTextSource = saved;
}

}  // namespace
