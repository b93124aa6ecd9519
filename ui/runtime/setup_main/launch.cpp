// The engine's door into the graphical setup: completes the version texts,
// then runs the graphical setup with the flag that keeps SendForm out.
#include "engine/core/graphical_setup.h"

#include "engine/forms/text_measure.h"
#include "engine/forms/title_strings.h"
#include "platform/services.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"

UINT8 gInGraphicalSetup = 0;

EFI_STATUS LaunchGraphicalSetup() {
  gInGraphicalSetup = 1;
  FillTitleAndVersionStrings();
  const EFI_STATUS status = RunGraphicalSetup(gImageHandle, gST);
  // Whichever way the run ended, the fonts seen after it are measured anew.
  FreeGlyphWidthTable();
  gInGraphicalSetup = 0;
  return status;
}
