#include "board/actions/board_actions.h"

#include "board/actions/confirm_actions.h"
#include "board/actions/confirmations.h"
#include "board/actions/hot_keys.h"
#include "board/actions/menu_actions.h"
#include "board/change_log/save_summary_page.h"
#include "board/fan_control/fan_page.h"
#include "engine/core/board_hooks.h"
#include "engine/forms/action_tables.h"
#include "ui/runtime/setup/board_pages.h"

namespace {

void FirstButton(UINT32 actionCode) { ConfirmationOk(actionCode); }

void SetMenuHandler(MenuAction code, MenuActionHandler handler) {
  if (MenuActionRecord *row = FindMenuAction(static_cast<UINT8>(code))) row->Handler = handler;
}

}  // namespace

void RegisterBoardActions() {
  gBoardPages.FillMessagePopup = &FillConfirmationPopup;
  gBoardPages.MessagePopupFirstButton = &FirstButton;
  gBoardPages.MessagePopupSecondButton = &ConfirmationCancel;

  HotKeyRow(HotKeyAction::SaveSummary).Handler = &SaveHotKey;
  HotKeyRow(HotKeyAction::LoadPrevious).Handler = &LoadPreviousValuesHotKey;
  HotKeyRow(HotKeyAction::LoadDefaults).Handler = &LoadOptimizedDefaultsHotKey;
  HotKeyRow(HotKeyAction::GeneralHelp).Handler = &GeneralHelpHotKey;
  HotKeyRow(HotKeyAction::FanControl).Handler = &FanPageHotKey;
  HotKeyRow(HotKeyAction::Exit).Handler = &EscapeHotKey;

  SetMenuHandler(MenuAction::SaveAndExit, &SaveAndExitAction);
  SetMenuHandler(MenuAction::ExitWithoutSaving, &ExitWithoutSavingAction);
  SetMenuHandler(MenuAction::SaveSummary, &OpenSaveSummaryPage);
  SetMenuHandler(MenuAction::ResetWithoutSaving, &ResetWithoutSavingAction);
  SetMenuHandler(MenuAction::SaveValues, &SaveValuesAction);
  SetMenuHandler(MenuAction::LoadPrevious, &LoadPreviousValuesAction);
  SetMenuHandler(MenuAction::LoadDefaults, &LoadOptimizedDefaultsAction);
  SetMenuHandler(MenuAction::SaveUserDefaults, &SaveUserDefaultsAction);
  SetMenuHandler(MenuAction::RestoreUserDefaults, &RestoreUserDefaultsAction);
}
