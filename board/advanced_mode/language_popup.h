// The language pop-up under the top bar's language button: a list of the
// setup's languages; choosing one shows every text in it at once.
#pragma once

#include "ui/runtime/setup/setup_node.h"

// Rebuilds the pop-up and shows it under the button.
void ShowLanguagePopup(SetupNodeItem *button);

// The list's choice (payload: the INT32 row index). -1 asks for the rows
// (the selected row is the language in force); a row of the list becomes
// the language; any other choice (-2 is Esc) only closes the pop-up.
void LanguagePopupCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// The row of the language in force (0 when it is none of them).
UINT32 CurrentLanguageRow();
