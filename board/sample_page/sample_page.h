// A page of the board that shows the graphical runtime by itself: a title
// and rows of text in five scripts, which take the keyboard focus in turn
// (Up and Down, Tab and Shift+Tab, or a click). The board opens it in place
// of the setup pages when the variable "FoyerSamplePage" is present, as the
// machine tests make it.
#pragma once

// The setup-entry hook: when the variable is present, the graphical setup
// shows the sample page.
void OpenSamplePageWhenAsked();
