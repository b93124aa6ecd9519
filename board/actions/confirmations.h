// The board's confirmations: the action codes that the message pop-up's
// buttons carry, the title and question each code asks with, and showing
// the pop-up for a code.
#pragma once

#include "engine/forms/text/message_box_control.h"

enum class BoardAction : UINT32 {
  SaveAndExit = 1,
  ExitWithoutSaving = 2,
  SaveValues = 3,
  LoadPreviousValues = 4,
  LoadOptimizedDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  SaveAndReset = 9,
  ResetWithoutSaving = 10,
  WriteBootOrder = 15,
  LeaveToFrontPage = 16,
  ClearOldPassword = 18,
  RetryPassword = 19,
  Information = 20,
  NoValidFile = 21,
  MessageBoxAnswer = 22,
  Notice = 23,
  BackToFrontPage = 24,
  LineLimit = 30,
  SecureEraseAgain = 31,
  SecureEraseNext = 32,
  SecureEraseConfirm = 33,
  SecureEraseRun = 34,
  SecureEraseDone = 35,
  SecureEraseAtRestart = 36,
};

constexpr UINT32 ActionCode(BoardAction action) { return static_cast<UINT32>(action); }

// The record a code asks with; null for codes whose pop-up is filled by
// the page that shows it (password entry, message boxes, secure erase).
const MessageBoxRecord *ConfirmationRecord(BoardAction action);

// The board's FillMessagePopup: the record's title and text with "Ok" and
// "Cancel" carrying the code. A message pop-up that exists but is not a
// pop-up page is left as it is.
void FillConfirmationPopup(const MessageBoxRecord *record, UINT32 actionCode);

// Fills the pop-up with the code's record and shows it.
void ShowBoardConfirmation(BoardAction action);

// The general help: the hot keys, with an "Ok" that only closes it.
void ShowGeneralHelp();
