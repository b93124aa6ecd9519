// Destructors of the image's globals, run when the image's entry fails and
// the firmware is about to unload it. The table's bounds come from the
// image linker script (image.ld).
#include "platform/image_entry.h"

#include "platform/crt/at_exit.h"

using GlobalDestructor = void (*)();

extern "C" const GlobalDestructor __fini_array_start[];
extern "C" const GlobalDestructor __fini_array_end[];

void RunCrtDestructors() {
  // Function-local statics were constructed after the globals.
  RunAtExitHandlers();
  // Reverse order of construction.
  for (const GlobalDestructor *destructor = __fini_array_end; destructor != __fini_array_start;) (*--destructor)();
}
