// The dialogs a graphical run lends to others: while the setup is up,
// another driver's post-manager boxes show as its dialogs, and an entry box
// that refuses a number shows the range error box.
#pragma once

class CEditBox;

// Points the post manager's boxes at the dialogs and gives the entry boxes
// their range error box.
void ConnectRunDialogs();
// Puts back what ConnectRunDialogs changed.
void DisconnectRunDialogs();

// "ERROR" / "Invalid Input Range" with one button; afterwards the page
// shown before the box returns with its focus.
void ShowEntryRangeError(CEditBox *box);
