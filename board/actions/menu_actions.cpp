#include "board/actions/menu_actions.h"

#include "board/actions/confirmations.h"

void SaveAndExitAction(void *) { ShowBoardConfirmation(BoardAction::SaveAndExit); }
void ExitWithoutSavingAction(void *) { ShowBoardConfirmation(BoardAction::ExitWithoutSaving); }
void SaveValuesAction(void *) { ShowBoardConfirmation(BoardAction::SaveValues); }
void LoadPreviousValuesAction(void *) { ShowBoardConfirmation(BoardAction::LoadPreviousValues); }
void LoadOptimizedDefaultsAction(void *) { ShowBoardConfirmation(BoardAction::LoadOptimizedDefaults); }
void SaveUserDefaultsAction(void *) { ShowBoardConfirmation(BoardAction::SaveUserDefaults); }
void RestoreUserDefaultsAction(void *) { ShowBoardConfirmation(BoardAction::RestoreUserDefaults); }
void ResetWithoutSavingAction(void *) { ShowBoardConfirmation(BoardAction::ResetWithoutSaving); }
