// Functions registered with atexit (and __cxa_atexit) while the image ran:
// the destructors of function-local statics. Globals' destructors are in
// the image's destructor table instead.
#pragma once

// Calls the registered functions, the last registered first, and forgets them.
void RunAtExitHandlers();
