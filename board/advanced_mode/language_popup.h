// The language pop-up under the top bar's language button: a list of the
// setup's languages; choosing one shows every text in it at once.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// Rebuilds the pop-up and shows it under the button.
void ShowLanguagePopup(SetupNodeItem *button);

// The list's callback. kBoardListFill asks for the rows (one per
// language); a row of the list becomes the language, unless it is the
// language in force; any other choice (kBoardListEscape among them) only
// closes the pop-up. 0.
INT32 LanguagePopupCallback(SetupNodeItem *item, INT32 *choice);

// The row of the language in force (0 when it is none of them).
UINT32 CurrentLanguageRow();

// What a choice of the list does, with count languages and the row of
// the one in force.
enum class LanguageChoice : UINT8 {
  FillRows,
  Close,   // Escape, or no row of the list
  Keep,    // the language in force: closes, changes nothing
  Switch,  // another language: set, and every text shown again
};
LanguageChoice DecideLanguageChoice(INT32 choice, UINTN count, UINT32 current);
