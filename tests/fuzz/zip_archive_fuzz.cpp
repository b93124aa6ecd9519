// Fuzz entry for unpacking the downloaded firmware archive: any input is
// the body of the download. A read outside it or the inflated entry is the
// address sanitizer's to catch; an image that is not kept whole, a failure
// that keeps memory, or a name without its end stops the run here.
#include <cstddef>
#include <cstdint>

#include "platform/pool.h"
#include "tests/fuzz/fuzz_machine.h"
#include "update/net/usb_copy.h"
#include "update/net/zip_extract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = fuzz::Machine();
  const size_t blocksBefore = machine.LivePoolBlocks();
  {
    HttpSession session{};
    CHAR16 usbName[kUsbFileNameSize] = u"\\Download.zip";
    session.ZipBuffer = AllocateCopyPool(size, data);
    session.ZipSize = size;
    if (UnzipRom(&session, usbName) == EFI_SUCCESS) {
      fuzz::Require(session.Rom != nullptr && session.RomSize != 0 && session.RomSize <= kUnpackLimit);
      fuzz::Touch(session.Rom, session.RomSize);
      fuzz::Require(fuzz::Terminated(session.OutFileName, kOutFileNameSize));
      fuzz::Require(fuzz::Terminated(usbName, kUsbFileNameSize));
    } else {
      fuzz::Require(session.Rom == nullptr && session.RomSize == 0);
    }
    FreePoolAndNull(session.ZipBuffer);
    FreePoolAndNull(session.Rom);
  }
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
