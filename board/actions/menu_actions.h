// The board's handlers of the menu actions that the setup's special links
// name: each asks its question in the message pop-up.
#pragma once

void SaveAndExitAction(void *);
void ExitWithoutSavingAction(void *);
void SaveValuesAction(void *);
void LoadPreviousValuesAction(void *);
void LoadOptimizedDefaultsAction(void *);
void SaveUserDefaultsAction(void *);
void RestoreUserDefaultsAction(void *);
void ResetWithoutSavingAction(void *);
