/*
 * Runs the pop-up that asks before saving and resetting. When its list asks to be filled, the
 * changes are collected and the log text is made from them at once; the "Ok" button later saves
 * and writes that text. The entries, listed lines and log are shared state of this file, and the
 * lines point into the entries.
 */
#include "board/change_log/save_summary_page.h"

#include "board/actions/confirm_actions.h"
#include "board/change_log/bios_event_log.h"
#include "board/change_log/change_popup.h"
#include "board/change_log/changed_settings.h"
#include "board/change_log/entry_text.h"
#include "engine/core/reset_request.h"
#include "engine/core/util/debug.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"

SetupNode *gSaveSummaryPageNode = nullptr;

namespace {

// The changes last collected, the texts the list shows, and the log a
// save records.
ChangeEntries gChangeEntries;
ChangeListLines gListedTexts;
ChangeLogText gChangeLog;
bool gChangeLogHasChanges = false;
BoardListRecord gSummaryList{.Callback = &SaveSummaryListCallback};

EFI_TIME Now() {
  EFI_TIME time{};
  // Without a clock the time is all zeros, and the stamp reads "[00/00/00 00:00:00]".
  if (EFI_ERROR(gRT->GetTime(&time, nullptr))) time = EFI_TIME{};
  return time;
}

// A new collection: the earlier one, never saved, is dropped.
void CollectChanges() {
  gChangeEntries.Clear();
  gChangeLog = ChangeLogText{};
  gChangeLogHasChanges = false;
  CollectChangedSettings(gChangeEntries);
  if (gChangeEntries.Count() == 0) return;
  PoolPtr<CHAR16> stamp = FormatChangeStamp(Now());
  // Without a stamp the changes are still listed, but nothing will be logged.
  if (!stamp) return;
  gChangeLog = BuildChangeLogText(stamp.get(), gChangeEntries);
  gChangeLogHasChanges = gChangeLog.Size != 0;
}

UINT16 Id(EngineString id) { return static_cast<UINT16>(id); }

}  // namespace

INT32 SaveSummaryListCallback(SetupNodeItem *, INT32 *choice) {
  if (choice == nullptr || *choice != kBoardListFill) return 0;
  CollectChanges();
  DebugTrace(0, "Foyer: save summary lists %d changes\n", gChangeEntries.Count());
  // Must follow each collection: CollectChanges clears the entries that the old lines point to.
  ListChangeLines(gChangeEntries, &gListedTexts, &gSummaryList);
  return 0;
}

void SaveSummaryOkButton(SetupNodeItem *, void *, UINT32, void *) {
  // The log was composed when the list was filled, because a save brings the stored values level
  // with the current ones.
  if (!SaveBoardSettingsAndRecords()) {
    DebugTrace(0, "Foyer: save summary kept, the save was refused\n");
    ShowPageNode(gCurrentFormPageNode, gFocusItem);
    return;
  }
  // The write is an argument of the trace call, so removing the trace would remove the log too.
  // Its status is only traced; the reset goes ahead either way.
  if (gChangeLogHasChanges) DebugTrace(0, "Foyer: change log written: %r\n", WriteBiosEventLog(gChangeLog));
  gChangeLog = ChangeLogText{};
  gChangeLogHasChanges = false;
  GetEventLoop()->Quit = true;
  gResetRequested = 1;
}

SetupNode *BuildSaveSummaryPage() {
  return BuildChangePopup({.Title = Id(EngineString::SaveAndReset),
                           .Text = Id(EngineString::SaveAndResetQuestion),
                           .FirstButton = Id(EngineString::Ok),
                           .FirstHandler = &SaveSummaryOkButton,
                           .SecondButton = Id(EngineString::Cancel),
                           .SecondHandler = &ReturnToCurrentFormPage},
                          &gSummaryList);
}

void ReleaseSaveSummaryPage() {
  ReleaseChangePopup(&gSaveSummaryPageNode);
  gChangeEntries.Clear();
  gChangeLog = ChangeLogText{};
  gChangeLogHasChanges = false;
  // The record outlives the pop-up, so it must let go of lines whose entries were just cleared.
  gSummaryList.Texts = nullptr;
  gSummaryList.Count = 0;
}

void OpenSaveSummaryPage(void *) {
  ReleaseChangePopup(&gSaveSummaryPageNode);
  gSaveSummaryPageNode = BuildSaveSummaryPage();
  // When the build fails, the page on screen stays.
  if (gSaveSummaryPageNode != nullptr) ShowPageNode(gSaveSummaryPageNode, ChangePopupFirstButton(gSaveSummaryPageNode));
}
