// Starts an image the way its own entry does on a board. When the platform
// layer provides the image entry, the machine goes through it, so the
// services are recorded and a failing entry runs the destructors.
#include "tests/firmware/machine_impl.h"

#if __has_include("platform/image_entry.h")
#include "platform/image_entry.h"
#define FOYER_SIM_HAS_IMAGE_ENTRY 1
#endif

namespace sim {

EFI_STATUS CallImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *systemTable, ImageMain main) {
#ifdef FOYER_SIM_HAS_IMAGE_ENTRY
  return RunImageEntry(image, systemTable, main);
#else
  return main(image, systemTable);
#endif
}

}  // namespace sim
