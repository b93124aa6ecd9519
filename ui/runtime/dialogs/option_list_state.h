// The rows and the answer of the option-list pop-up while it runs: the
// list node's payload is built from the rows, and a row chosen sets the
// choice and ends the pop-up's nested loop.
#pragma once

#include "platform/uefi/protocols/hii.h"

struct OptionListRow {
  EFI_STRING_ID StringId = 0;
  UINT16 ItemIndex = 0;  // the row's index in the caller's items
};

struct OptionListState {
  EFI_HII_HANDLE Handle = nullptr;
  OptionListRow *Rows = nullptr;  // owned pool array of Count rows
  UINT16 Count = 0;
  // The index of the chosen row among Rows, valid while Chosen is set.
  UINT16 Choice = 0;
  bool Chosen = false;
};

extern OptionListState gOptionList;

// Records that row index of the shown rows was chosen; false (and no
// choice) for an index past the rows.
bool ChooseOptionListRow(UINT32 index);
// Frees the rows and forgets any choice.
void ClearOptionListState();
