// Fuzz entry for the update index parser: any input is the downloaded index
// text. A read outside it or past the end of a record's text is the address
// sanitizer's to catch; more records than were made room for, a newest
// release not in record 0, or a pool block left once the records are freed
// stops the run here.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/strings.h"
#include "tests/fuzz/fuzz_machine.h"
#include "update/net/update_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = fuzz::Machine();
  const size_t blocksBefore = machine.LivePoolBlocks();
  IdxRecord *records = nullptr;
  UINT64 count = 0;
  const std::span<const CHAR8> text(reinterpret_cast<const CHAR8 *>(data), size);
  if (AnalyzeIdx(text, &records, &count) == EFI_SUCCESS) {
    fuzz::Require(records != nullptr && count <= kIndexRecordLimit);
    for (UINT64 i = 0; i < count; ++i) {
      for (const CHAR16 *name : {records[i].Name, records[i].ROMPath}) {
        if (name != nullptr) fuzz::Touch(name, StrSize(name));
      }
    }
    if (count > 1) {
      for (UINT64 i = 1; i < count; ++i) fuzz::Require(records[0].Version >= records[i].Version);
    }
  }
  FreeIdxRecords(records);
  fuzz::Require(records == nullptr);
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
