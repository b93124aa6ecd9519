// Fuzz entry for load options (the content of Boot#### and Driver####):
// any input is parsed, and a path it accepts is checked, put into text as
// the boot pages show it, and expanded when in short form. A read outside
// the input is the address sanitizer's to catch; parts that do not lie
// inside the input or a text without its end stops the run here.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/boot/device_path_text.h"
#include "engine/core/boot/load_option.h"
#include "engine/core/boot/short_form_path.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

bool Inside(std::span<const UINT8> whole, const void *part, size_t size) {
  const auto *at = static_cast<const UINT8 *>(part);
  return size == 0 || (at >= whole.data() && at + size <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = fuzz::Machine();
  const size_t blocksBefore = machine.LivePoolBlocks();
  const std::span<const UINT8> bytes(data, size);
  if (const std::optional<LoadOptionView> option = ParseLoadOption(bytes)) {
    fuzz::Require(Inside(bytes, option->Description.data(), option->Description.size_bytes()));
    fuzz::Require(Inside(bytes, option->FilePath.data(), option->FilePath.size()));
    fuzz::Require(Inside(bytes, option->OptionalData.data(), option->OptionalData.size()));
    // The first path of the list is whole; copied into its own block so a
    // reader that runs past the list shows.
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> path(
        static_cast<EFI_DEVICE_PATH_PROTOCOL *>(AllocateCopyPool(option->FilePath.size(), option->FilePath.data())));
    if (path && IsWellFormedDevicePath(option->FilePath)) {
      PoolPtr<CHAR16> text(DevicePathToText(path.get()));
      if (text) fuzz::Require(StrLen(text.get()) < kDevicePathTextCapacity);
      if (IsShortFormHardDrivePath(path.get())) ExpandShortFormHardDrivePath(path.get());
    }
  }
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
