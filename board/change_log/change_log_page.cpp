/*
 * Shows the stored change log in a pop-up whose list is filled on demand. OpenChangeLogPage only
 * builds and shows the nodes; the variable is read when the list calls ChangeLogListCallback with
 * the fill request. The strings stay owned by gLogLines, while the texts and the list record
 * merely point at them.
 */
#include "board/change_log/change_log_page.h"

#include "board/change_log/bios_event_log.h"
#include "board/change_log/change_popup.h"
#include "board/change_log/save_summary_page.h"
#include "engine/core/util/debug.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/node_pages.h"

SetupNode *gChangeLogPageNode = nullptr;

namespace {

ChangeEntries gLogLines;
ChangeListLines gLogTexts;
// Outlives each pop-up built on it, so the callback stays set from one opening to the next.
BoardListRecord gLogList{.Callback = &ChangeLogListCallback};

UINT16 Id(EngineString id) { return static_cast<UINT16>(id); }

}  // namespace

INT32 ChangeLogListCallback(SetupNodeItem *, INT32 *choice) {
  if (choice == nullptr || *choice != kBoardListFill) return 0;
  // Without this the lines of an earlier reading would stay in front of the new ones.
  gLogLines.Clear();
  ReadBiosEventLog(gLogLines);
  DebugTrace(0, "Foyer: change log lists %d lines\n", gLogLines.Count());
  ListChangeLines(gLogLines, &gLogTexts, &gLogList);
  return 0;
}

SetupNode *BuildChangeLogPage() {
  return BuildChangePopup({.Title = Id(EngineString::LastModifiedTitle),
                           .Text = Id(EngineString::LastModifiedText),
                           .FirstButton = Id(EngineString::Cancel),
                           .FirstHandler = &ReturnToCurrentFormPage},
                          &gLogList);
}

void ReleaseChangeLogPage() {
  // The pop-up goes first, because its list shows the strings that are cleared next.
  ReleaseChangePopup(&gChangeLogPageNode);
  gLogLines.Clear();
  gLogList.Texts = nullptr;
  gLogList.Count = 0;
}

void OpenChangeLogPage() {
  // The old nodes are released before the pointer to them is overwritten.
  ReleaseChangePopup(&gChangeLogPageNode);
  gChangeLogPageNode = BuildChangeLogPage();
  if (gChangeLogPageNode != nullptr) ShowPageNode(gChangeLogPageNode, ChangePopupFirstButton(gChangeLogPageNode));
}
