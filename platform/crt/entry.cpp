// The first code of every firmware image. Each image compiles its own copy
// with FOYER_IMAGE_ENTRY naming its entry function, so one linker entry
// symbol serves the driver and every board module.
#include "platform/image_entry.h"

#ifndef FOYER_IMAGE_ENTRY
#error "FOYER_IMAGE_ENTRY must name the image's entry function"
#endif

EFI_STATUS EFIAPI FOYER_IMAGE_ENTRY(EFI_HANDLE ImageHandle, EFI_SYSTEM_TABLE *SystemTable);

using GlobalConstructor = void (*)();

// Bounds of the constructor table, placed by the image linker script.
extern "C" const GlobalConstructor __init_array_start[];
extern "C" const GlobalConstructor __init_array_end[];

namespace {

void RunGlobalConstructors() {
  for (const GlobalConstructor *constructor = __init_array_start; constructor != __init_array_end; ++constructor)
    (*constructor)();
}

}  // namespace

extern "C" EFI_STATUS EFIAPI _ModuleEntryPoint(EFI_HANDLE ImageHandle, EFI_SYSTEM_TABLE *SystemTable) {
  RunGlobalConstructors();
  return RunImageEntry(ImageHandle, SystemTable, FOYER_IMAGE_ENTRY);
}
