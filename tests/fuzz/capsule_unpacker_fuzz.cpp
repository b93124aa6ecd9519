// Fuzz entry for the firmware image unpacker: any input is searched for the
// flash driver's PE32 section as a downloaded image would be, through its
// capsule header, volumes, files and compressed sections, on a simulated
// machine whose decompressor refuses every standard stream. A read outside
// the input or a decoded buffer is the address sanitizer's to catch; a
// found section that does not fit, a leaked pool block or a broken
// firmware rule stops the run here.
#include <cstddef>
#include <cstdint>

#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/flash_driver.h"
#include "platform/uefi/protocols/section_extraction.h"
#include "tests/fuzz/fuzz_machine.h"
#include "update/capsule/flash_driver_load.h"
#include "update/capsule/image_search.h"

namespace {

EFI_STATUS EFIAPI RefuseGetInfo(EFI_DECOMPRESS_PROTOCOL *, void *, UINT32, UINT32 *, UINT32 *) {
  return EFI_INVALID_PARAMETER;
}
EFI_STATUS EFIAPI RefuseDecompress(EFI_DECOMPRESS_PROTOCOL *, void *, UINT32, void *, UINT32, void *, UINT32) {
  return EFI_INVALID_PARAMETER;
}
EFI_DECOMPRESS_PROTOCOL gRefusingDecompress = {RefuseGetInfo, RefuseDecompress};

sim::Machine &FuzzMachine() {
  sim::Machine &machine = fuzz::Machine();
  static bool installed = false;
  if (!installed) {
    EFI_HANDLE handle = nullptr;
    gBS->InstallProtocolInterface(&handle, const_cast<EFI_GUID *>(&gEfiDecompressProtocolGuid), EFI_NATIVE_INTERFACE,
                                  &gRefusingDecompress);
    installed = true;
  }
  return machine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = FuzzMachine();
  const size_t blocksBefore = machine.LivePoolBlocks();
  {
    std::span<const UINT8> volumes;
    if (ImageVolumes(std::span<const UINT8>(data, size), &volumes) == EFI_SUCCESS) {
      ImageSearch search({});
      FoundSection found;
      if (FindSectionByType(volumes, &gFlashDriverFileGuid, SectionType::Pe32, search, &found) == EFI_SUCCESS) {
        fuzz::Require(found.HeaderSize <= found.Section.size());
        // Touch every byte of the section, so that one past its buffer shows.
        volatile UINT8 sum = 0;
        for (UINT8 byte : found.Section) sum = static_cast<UINT8>(sum + byte);
      }
    }
  }
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
