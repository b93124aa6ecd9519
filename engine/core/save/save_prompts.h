// The questions and the report that saving, discarding and loading
// defaults show: confirmation records of the engine's own strings, asked
// in the engine's text message boxes.
#pragma once

#include "engine/forms/text/message_box_control.h"
#include "resources/engine_strings.h"

inline constexpr UINT64 kEngineStringsHandle = ~UINT64{0};

constexpr MessageBoxRecord EngineQuestion(EngineString title, EngineString message) {
  return MessageBoxRecord{0, static_cast<UINT16>(title), 0, kEngineStringsHandle, static_cast<UINT16>(message), {}};
}

inline constexpr MessageBoxRecord kLoadPreviousValuesBox =
    EngineQuestion(EngineString::LoadPreviousValues, EngineString::LoadPreviousValuesQuestion);
inline constexpr MessageBoxRecord kLoadFailSafeDefaultsBox =
    EngineQuestion(EngineString::LoadFailSafeDefaults, EngineString::LoadFailSafeDefaultsQuestion);
inline constexpr MessageBoxRecord kLoadOptimizedDefaultsBox =
    EngineQuestion(EngineString::LoadOptimizedDefaults, EngineString::LoadOptimizedDefaultsQuestion);
inline constexpr MessageBoxRecord kSaveAndExitBox =
    EngineQuestion(EngineString::SaveAndExitSetup, EngineString::SaveAndExitQuestion);
inline constexpr MessageBoxRecord kSaveAndResetBox =
    EngineQuestion(EngineString::SaveAndReset, EngineString::SaveAndResetQuestion);
inline constexpr MessageBoxRecord kSaveSetupValuesBox =
    EngineQuestion(EngineString::SaveSetupValues, EngineString::SaveConfigurationQuestion);
inline constexpr MessageBoxRecord kExitWithoutSavingBox =
    EngineQuestion(EngineString::ExitWithoutSaving, EngineString::QuitWithoutSavingQuestion);
inline constexpr MessageBoxRecord kResetWithoutSavingBox =
    EngineQuestion(EngineString::ResetWithoutSaving, EngineString::ResetWithoutSavingQuestion);
inline constexpr MessageBoxRecord kSaveUserDefaultsBox =
    EngineQuestion(EngineString::SaveUserDefaults, EngineString::SaveConfigurationQuestion);
inline constexpr MessageBoxRecord kRestoreUserDefaultsBox =
    EngineQuestion(EngineString::RestoreUserDefaults, EngineString::RestoreUserDefaultsQuestion);

// Asks the record's yes/no question: 0 when the user agreed, any other
// answer (No, Esc, a box that could not be shown) refuses.
UINT8 AskConfirmation(const MessageBoxRecord &record);
// Tells the user that some variables were not written.
void ReportSettingsNotSaved();
// Tells the user, after no file of a boot-file row started, that Secure
// Boot keeps unsigned programs from starting.
void ReportSecureBootNotice();
