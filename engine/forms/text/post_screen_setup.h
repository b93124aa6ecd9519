// Putting the text POST screen on the console: text mode, a cleared
// screen, the sign-on picture above the grid and the messages below it.
#pragma once

void SetupPostScreen();
